import { expect, test, vi } from "vitest";
import type { Workspace } from "./workspace";

test("an operation called before its code is there runs once it is, and at once afterwards, answering a promise", async () => {
  let release = () => {};
  const arrival = new Promise<void>((resolve) => {
    release = resolve;
  });
  const shown: unknown[] = [];
  vi.doMock("./operations", async () => {
    await arrival;
    return { OPERATIONS: { setShowNotes: (_: Workspace, show: boolean) => shown.push(show) && show } };
  });
  const { bindOperations, sessionOperationsReady } = await import("./bound-operations");
  const session = bindOperations({} as Workspace);

  const early = session.setShowNotes(true);
  await Promise.resolve();
  expect(shown).toEqual([]);
  release();
  await expect(early).resolves.toBe(true);
  expect(shown).toEqual([true]);

  await sessionOperationsReady();
  const later = session.setShowNotes(false);
  expect(shown).toEqual([true, false]);
  await expect(later).resolves.toBe(false);
});

test("an operation that throws answers a rejected promise, before its code is there and after", async () => {
  vi.resetModules();
  vi.doMock("./operations", () => ({
    OPERATIONS: {
      closeWearer: () => {
        throw "Porteur introuvable";
      },
    },
  }));
  const { bindOperations, sessionOperationsReady } = await import("./bound-operations");
  const session = bindOperations({} as Workspace);
  await expect(session.closeWearer()).rejects.toBe("Porteur introuvable");
  await sessionOperationsReady();
  await expect(session.closeWearer()).rejects.toBe("Porteur introuvable");
});
