import { renderHook } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import type { AppPage } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { useLongTaskMonitor } from "./useLongTaskMonitor";

/** Stands in for the engine's observer, and gives the way to report tasks of these durations. */
function installObserver() {
  let report: (tasks: { getEntries: () => { duration: number }[] }) => void;
  vi.stubGlobal(
    "PerformanceObserver",
    class {
      static supportedEntryTypes = ["longtask"];
      constructor(callback: typeof report) {
        report = callback;
      }
      observe() {}
      disconnect() {}
    },
  );
  return (...durations: number[]) =>
    report({ getEntries: () => durations.map((duration) => ({ duration })) });
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

test("freezes are reported together, thirty seconds after the first, then counted anew", async () => {
  vi.useFakeTimers();
  const core = installFakeCore({ log_event: () => null });
  const freeze = installObserver();
  const { rerender, unmount } = renderHook(useLongTaskMonitor, { initialProps: "topos" as AppPage });

  freeze(499);
  await vi.advanceTimersByTimeAsync(10_000);
  freeze(600);
  await vi.advanceTimersByTimeAsync(29_999);
  freeze(1200, 80);
  rerender("clients");
  expect(core.argsOf("log_event")).toEqual([]);
  await vi.advanceTimersByTimeAsync(1);
  freeze(500);
  await vi.advanceTimersByTimeAsync(30_000);
  freeze(700);
  unmount();
  await vi.advanceTimersByTimeAsync(30_000);

  expect(core.argsOf("log_event")).toEqual(
    [
      "Interface figée 2 fois en 30 s : 1.8 s au total, la plus longue 1.2 s (page clients)",
      "Interface figée 1 fois en 30 s : 0.5 s au total, la plus longue 0.5 s (page clients)",
    ].map((message) => ({ level: "warn", message })),
  );
});
