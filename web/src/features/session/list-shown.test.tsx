import { renderHook } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { useWearerListShown, wearerListShown, whenWearerListShown } from "./list-shown";

test("what waits for the wearer list is made ready once, as soon as the list is first shown", async () => {
  vi.stubGlobal("requestIdleCallback", () => 0);
  vi.stubGlobal("cancelIdleCallback", () => {});
  const prepare = vi.fn();
  whenWearerListShown(prepare);

  const { rerender } = renderHook(({ shown }) => useWearerListShown(shown), {
    initialProps: { shown: false },
  });
  await Promise.resolve();
  expect(prepare).not.toHaveBeenCalled();
  rerender({ shown: true });
  expect(wearerListShown()).toBe(true);
  await vi.waitFor(() => expect(prepare).toHaveBeenCalledTimes(1));
  rerender({ shown: false });
  expect(wearerListShown()).toBe(false);
  rerender({ shown: true });
  await Promise.resolve();
  expect(prepare).toHaveBeenCalledTimes(1);

  // Asked for once the list has been shown, it is made ready at once.
  const later = vi.fn();
  whenWearerListShown(later);
  await vi.waitFor(() => expect(later).toHaveBeenCalledTimes(1));
  vi.unstubAllGlobals();
});
