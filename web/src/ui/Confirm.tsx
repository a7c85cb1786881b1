import { createContext, type ReactNode, use, useCallback, useRef, useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "./ConfirmDialog";

export type { ConfirmRequest } from "./ConfirmDialog";

export type Ask = (request: ConfirmRequest) => Promise<boolean>;

const AskContext = createContext<Ask>(async () => false);

/** Gives `ask`, which resolves to true when the fitter confirms. A request that is replaced answers false. */
export const useAsk = (): Ask => use(AskContext);

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);
  const resolveShown = useRef<(confirmed: boolean) => void>(undefined);

  const ask = useCallback<Ask>((next) => {
    resolveShown.current?.(false);
    setRequest(next);
    return new Promise((resolve) => {
      resolveShown.current = resolve;
    });
  }, []);

  const answer = useCallback((confirmed: boolean) => {
    resolveShown.current?.(confirmed);
    setRequest(null);
  }, []);

  return (
    <AskContext value={ask}>
      {children}
      {request && <ConfirmDialog request={request} onAnswer={answer} />}
    </AskContext>
  );
}
