import type { Store } from "@/core/tracked-store";
import type { WornLenses } from "@/domain/wearers/wearer";
import { lastResult } from "./last-result";
import { type BoundOperations, bindOperations } from "./workspace/bound-operations";
import { type Selection, selectionDescriber } from "./workspace/selection";
import type { SessionState } from "./workspace/state";
import type { VisitIndex } from "./workspace/visit-index";
import type { Workspace } from "./workspace/workspace";

/** The open wearer and file, what follows from them, and all that can be done to them. */
export type WearerSession = SessionState &
  VisitIndex &
  Selection &
  BoundOperations & { wornLenses: WornLenses };

const NOTHING_WORN: WornLenses = {};

/** The workspace as the screens see it. A member stays the same object while what it is made from does. */
export function createSessionStore(workspace: Workspace): Store<WearerSession> {
  const operations = bindOperations(workspace);
  const selectionOf = lastResult(selectionDescriber());
  const sessionOf = lastResult((state: SessionState, index: VisitIndex) => ({
    ...state,
    ...index,
    ...selectionOf(state.selectedWearer, state.selectedFile, state.fileDocument, index),
    ...operations,
    wornLenses: state.currentLenses[state.selectedWearer?.wearer.id ?? ""] ?? NOTHING_WORN,
  }));
  return {
    current: () => sessionOf(workspace.state, workspace.index),
    subscribe: (listener) => workspace.subscribe(listener),
  };
}
