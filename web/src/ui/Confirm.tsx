import { createContext, type ReactNode, use, useCallback, useRef, useState } from "react";
import type { ConfirmRequest } from "./ConfirmDialog";
import { later } from "./later";

export type { ConfirmRequest } from "./ConfirmDialog";

export type Ask = (request: ConfirmRequest) => Promise<boolean>;

// Left out of the window's start: its first screen asks nothing.
const ConfirmDialog = later(() => import("./ConfirmDialog").then((dialog) => dialog.ConfirmDialog));

/** Resolves when a confirmation can be shown at once. A failed fetch rejects, and is tried again at the next call. */
export const confirmDialogReady = (): Promise<void> => ConfirmDialog.ready();

const AskContext = createContext<Ask>(async () => false);

/** Gives `ask`, which resolves to true when the fitter confirms. A request that is replaced answers false. */
export const useAsk = (): Ask => use(AskContext);

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);
  const resolveShown = useRef<(confirmed: boolean) => void>(undefined);
  const [failure, setFailure] = useState<{ error: unknown }>();

  // Shown once its code is there: drawn before it, the dialog would miss the keys pressed in it.
  const ask = useCallback<Ask>((next) => {
    resolveShown.current?.(false);
    return new Promise((resolve) => {
      resolveShown.current = resolve;
      ConfirmDialog.ready().then(
        () => resolveShown.current === resolve && setRequest(next),
        (error) => {
          resolve(false);
          setFailure({ error });
        },
      );
    });
  }, []);

  const answer = useCallback((confirmed: boolean) => {
    resolveShown.current?.(confirmed);
    resolveShown.current = undefined;
    setRequest(null);
  }, []);

  if (failure) throw failure.error;
  return (
    <AskContext value={ask}>
      {children}
      {request && <ConfirmDialog request={request} onAnswer={answer} />}
    </AskContext>
  );
}
