import { type ReactNode, useEffect, useMemo, useState } from "react";
import { requiredContext } from "@/core/context";
import { useWearerSession } from "@/features/session";

/** The dialogs that the page's buttons and menus open. `Dialogs` draws the one that is open. */
type PageDialog = "control" | "order" | "report" | "share" | "photodoc" | "differential";

/**
 * Those that show the open file as it is now. The page does not open the wearer's latest file by itself once
 * the fitter has begun on the one shown; should another file be shown all the same while one of them is open,
 * the dialog closes, rather than go on with that other file's lenses under the fitter's eyes.
 */
const OF_THE_OPEN_FILE: ReadonlySet<PageDialog> = new Set(["control", "order", "report"]);

interface PageDialogs {
  dialog: PageDialog | null;
  open(dialog: PageDialog): void;
  close(): void;
}

const [DialogsContext, usePageDialogs] = requiredContext<PageDialogs>("usePageDialogs");

export { usePageDialogs };

export function PageDialogsProvider({ children }: { children: ReactNode }) {
  const { currentFileId } = useWearerSession();
  const [opened, setOpened] = useState<{ dialog: PageDialog; fileId: string | null } | null>(null);
  const left = opened !== null && OF_THE_OPEN_FILE.has(opened.dialog) && opened.fileId !== currentFileId;
  useEffect(() => {
    if (left) setOpened(null);
  }, [left]);

  const dialog = left ? null : (opened?.dialog ?? null);
  const dialogs = useMemo(
    () => ({
      dialog,
      open: (next: PageDialog) => setOpened({ dialog: next, fileId: currentFileId }),
      close: () => setOpened(null),
    }),
    [dialog, currentFileId],
  );
  return <DialogsContext value={dialogs}>{children}</DialogsContext>;
}
