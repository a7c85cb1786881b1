import { createContext, use } from "react";

/** A context and the hook that reads it, for a state that makes no sense without its provider. */
export function requiredContext<T>(name: string) {
  const Context = createContext<T | undefined>(undefined);
  function useValue(): T {
    const value = use(Context);
    if (value === undefined) throw new Error(`${name} is used outside its provider`);
    return value;
  }
  return [Context, useValue] as const;
}
