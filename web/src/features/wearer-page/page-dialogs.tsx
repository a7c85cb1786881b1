import { type ReactNode, useMemo, useState } from "react";
import { requiredContext } from "@/core/context";

/** The dialogs that the page's buttons and menus open. `Dialogs` draws the one that is open. */
type PageDialog = "control" | "order" | "report" | "share" | "photodoc" | "differential";

interface PageDialogs {
  dialog: PageDialog | null;
  open(dialog: PageDialog): void;
  close(): void;
}

const [DialogsContext, usePageDialogs] = requiredContext<PageDialogs>("usePageDialogs");

export { usePageDialogs };

export function PageDialogsProvider({ children }: { children: ReactNode }) {
  const [dialog, open] = useState<PageDialog | null>(null);
  const dialogs = useMemo(() => ({ dialog, open, close: () => open(null) }), [dialog]);
  return <DialogsContext value={dialogs}>{children}</DialogsContext>;
}
