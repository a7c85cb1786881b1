import { expect, test, vi } from "vitest";
import type { Surroundings, Workspace } from "./workspace";

test("an operation called before its code is there runs once it is, and at once afterwards", async () => {
  vi.resetModules();
  const { bindOperations, sessionOperationsReady } = await import("./bound-operations");
  const { Workspace: FreshWorkspace } = await import("./workspace");
  const workspace: Workspace = new FreshWorkspace({ current: {} as Surroundings });
  const session = bindOperations(workspace);

  const early = session.setShowNotes(true);
  expect(workspace.state.showNotes).toBe(false);
  await early;
  expect(workspace.state.showNotes).toBe(true);

  await sessionOperationsReady();
  expect(session.setShowNotes(false)).toBeUndefined();
  expect(workspace.state.showNotes).toBe(false);
});
