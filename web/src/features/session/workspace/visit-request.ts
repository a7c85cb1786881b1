import type { VisitAnswer, VisitRequest } from "./state";
import type { Workspace } from "./workspace";

/** Shows the visit dialog. Answers null when it is cancelled, or replaced by another request. */
export function askControl(workspace: Workspace, request: VisitRequest): Promise<VisitAnswer | null> {
  workspace.state.controlAsk?.answer(null);
  return new Promise((resolve) => {
    function answer(given: VisitAnswer | null) {
      workspace.set({ controlAsk: null });
      resolve(given);
    }
    workspace.set({ controlAsk: { ...request, answer } });
  });
}
