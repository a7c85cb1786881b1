import { afterEach, expect, test, vi } from "vitest";

const steps = [vi.fn(), vi.fn(), vi.fn()];
let listShown = true;
vi.mock("@/features/fitting", () => ({ eyePictureRehearsal: () => [...steps] }));
vi.mock("@/features/session", () => ({ wearerListShown: () => listShown }));
const { rehearseEyeCards } = await import("./rehearsal");

afterEach(() => vi.unstubAllGlobals());

test("the rehearsal takes a step at each idle moment, and stops once the list gives way to a wearer", () => {
  const idle: (() => void)[] = [];
  vi.stubGlobal("requestIdleCallback", (work: () => void) => idle.push(work));
  rehearseEyeCards();
  expect(steps[0]).not.toHaveBeenCalled();
  idle.shift()?.();
  expect(steps[0]).toHaveBeenCalledOnce();
  expect(steps[1]).not.toHaveBeenCalled();
  listShown = false;
  idle.shift()?.();
  expect(idle).toHaveLength(0);
  expect(steps[1]).not.toHaveBeenCalled();
});
