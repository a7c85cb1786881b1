import { renderHook } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { useWearerListShown, wearerListShown, whenWearerListShown } from "./list-shown";

test("what waits for the wearer list is made ready once, at the first idle moment after it is shown", async () => {
  const idle: (() => void)[] = [];
  vi.stubGlobal("requestIdleCallback", (work: () => void) => idle.push(work));
  vi.stubGlobal("cancelIdleCallback", () => {});
  const prepare = vi.fn();
  whenWearerListShown(prepare);

  const { rerender } = renderHook(({ shown }) => useWearerListShown(shown), {
    initialProps: { shown: false },
  });
  expect(idle).toHaveLength(0);
  rerender({ shown: true });
  expect(prepare).not.toHaveBeenCalled();
  expect(wearerListShown()).toBe(true);
  for (const work of idle.splice(0)) work();
  rerender({ shown: false });
  expect(wearerListShown()).toBe(false);
  rerender({ shown: true });
  for (const work of idle.splice(0)) work();
  await vi.waitFor(() => expect(prepare).toHaveBeenCalledTimes(1));
  vi.unstubAllGlobals();
});
