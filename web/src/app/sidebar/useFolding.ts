import { useState } from "react";
import { useStored } from "@/core/storage";

/** Stored as "1" while the sidebar is folded. */
export const SIDEBAR_FOLDED = "sidebarCollapsed";

/** Whether the sidebar is folded, and its toggle. A wearer's file folds it without touching the preference. */
export function useFolding(shownWearerId: string | null): [boolean, () => void] {
  const [preference, store] = useStored(SIDEBAR_FOLDED);
  const [unfoldedFor, setUnfoldedFor] = useState<string | null>(null);
  if (unfoldedFor !== null && unfoldedFor !== shownWearerId) setUnfoldedFor(null);

  if (shownWearerId === null) return [preference === "1", () => store(preference === "1" ? "0" : "1")];
  const folded = unfoldedFor !== shownWearerId;
  return [folded, () => setUnfoldedFor(folded ? shownWearerId : null)];
}
