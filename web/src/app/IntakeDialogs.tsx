import { type ComponentType, useEffect, useState } from "react";
import { loadIntakeDialogs } from "@/features/intake";

let Loaded: ComponentType | undefined;
let loading: Promise<void> | undefined;

/** Fetches the dialogs' code once, and resolves when they can be drawn. A failed fetch is tried again at the next call. */
export function intakeDialogsReady(): Promise<void> {
  loading ??= loadIntakeDialogs().then(
    (dialogs) => {
      Loaded = dialogs;
    },
    (error) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}

/**
 * Opens one of the dialogs at once when their code is there, or as soon as it is: drawn before it, the dialog
 * would miss the keys typed into it.
 */
export function openIntakeDialog(open: () => void): void {
  if (Loaded) open();
  else void intakeDialogsReady().then(open);
}

/** The dialogs from a new wearer to a calculated or entered lens, drawn once their code is there. */
export function IntakeDialogs() {
  const [Dialogs, setDialogs] = useState(() => Loaded);
  const [failure, setFailure] = useState<{ error: unknown }>();
  useEffect(() => {
    if (!Dialogs)
      intakeDialogsReady().then(
        () => setDialogs(() => Loaded),
        (error) => setFailure({ error }),
      );
  }, [Dialogs]);
  if (failure) throw failure.error;
  return Dialogs ? <Dialogs /> : null;
}
