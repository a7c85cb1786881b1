import { expect, onTestFinished, test, vi } from "vitest";
import { controlText } from "./order-dates";

test.each([
  ["2026-06-29", "échange garanti jusqu'au 30 juin 2026"],
  ["2026-06-30T18:00", "échange garanti jusqu'au 30 juin 2026"],
  ["2026-07-01", "garantie d'échange terminée le 30 juin 2026"],
])("on %s, a lens ordered on New Year's Day has: %s", (today, guarantee) => {
  vi.setSystemTime(today);
  onTestFinished(() => void vi.useRealTimers());
  expect(controlText({ sourceId: "local_1", orderedAt: "2026-01-01T10:00:00Z", stage: null })).toBe(
    `Contrôle de la lentille commandée le 1 janvier 2026 · ${guarantee}`,
  );
});
