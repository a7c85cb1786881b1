import { useEffect, useState } from "react";
import { loadIntakeDialogs } from "@/features/intake";
import { fetchedOnce, firstScreenPainted } from "@/ui/later";

const code = fetchedOnce(loadIntakeDialogs);

/** Fetches the dialogs' code once, and resolves when they can be drawn. A failed fetch is tried again at the next call. */
export const intakeDialogsReady = (): Promise<void> => code.ready().then(() => {});

/**
 * Opens one of the dialogs at once when their code is there, or as soon as it is: drawn before it, the dialog
 * would miss the keys typed into it.
 */
export function openIntakeDialog(open: () => void): void {
  if (code.current) open();
  else void intakeDialogsReady().then(open);
}

/** The dialogs from a new wearer to a calculated or entered lens, drawn once their code is there. */
export function IntakeDialogs() {
  const [Dialogs, setDialogs] = useState(() => code.current);
  const [failure, setFailure] = useState<{ error: unknown }>();
  useEffect(() => {
    if (!Dialogs)
      firstScreenPainted()
        .then(intakeDialogsReady)
        .then(
          () => setDialogs(() => code.current),
          (error) => setFailure({ error }),
        );
  }, [Dialogs]);
  if (failure) throw failure.error;
  return Dialogs ? <Dialogs /> : null;
}
