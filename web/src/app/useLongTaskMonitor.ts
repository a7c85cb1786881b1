import { useEffect } from "react";
import { log_to_journal } from "@/core/invoke";
import type { AppPage } from "@/core/navigation";
import { useLatest } from "@/core/useLatest";
import { secondsText as seconds } from "@/domain/numbers";

const FREEZE_MS = 500;
const REPORT_DELAY_MS = 30_000;

/** Notes in the journal when the interface froze, at most once in thirty seconds. */
export function useLongTaskMonitor(page: AppPage): void {
  const currentPage = useLatest(page);

  useEffect(() => {
    if (!globalThis.PerformanceObserver?.supportedEntryTypes.includes("longtask")) return;
    let freezes: number[] = [];
    let timer: ReturnType<typeof setTimeout> | undefined;

    function report() {
      const total = freezes.reduce((sum, duration) => sum + duration);
      log_to_journal(
        "warn",
        `Interface figée ${freezes.length} fois en 30 s : ${seconds(total)} s au total, ` +
          `la plus longue ${seconds(Math.max(...freezes))} s (page ${currentPage.current})`,
      );
      freezes = [];
      timer = undefined;
    }

    const observer = new PerformanceObserver((tasks) => {
      for (const { duration } of tasks.getEntries()) if (duration >= FREEZE_MS) freezes.push(duration);
      if (freezes.length > 0) timer ??= setTimeout(report, REPORT_DELAY_MS);
    });
    observer.observe({ type: "longtask", buffered: true });
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [currentPage]);
}
