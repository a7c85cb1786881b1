import { fetchedOnce } from "@/ui/later";

const rules = fetchedOnce(() => import("./rules"));

/** Fetches the intake's rules once. A failed fetch rejects, and is tried again at the next call. */
export const intakeRulesReady = (): Promise<void> => rules.ready().then(() => {});

/**
 * The intake's rules, once `intakeRulesReady` has resolved. The intake dialogs are drawn only then; the
 * operations that other screens start wait for them first.
 */
export function intakeRules(): typeof import("./rules") {
  if (!rules.current) throw new Error("The intake's rules are used before their code is there");
  return rules.current;
}
