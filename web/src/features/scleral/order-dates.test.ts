import { expect, onTestFinished, test, vi } from "vitest";
import { controlText } from "./order-dates";

test.each([
  ["2026-06-29", "échange garanti jusqu'au 30 juin 2026"],
  ["2026-06-30T18:00", "échange garanti jusqu'au 30 juin 2026"],
  ["2026-07-01", "garantie d'échange terminée le 30 juin 2026"],
])("on %s, a lens ordered on New Year's Day has: %s", (today, guarantee) => {
  vi.setSystemTime(today);
  onTestFinished(() => void vi.useRealTimers());
  // A control written before the eyes had their own dates has the order's alone.
  const visit = { sourceId: "local_1", orderedAt: "2026-01-01T10:00:00Z", eyesOrderedAt: {}, stage: null };
  expect(controlText(visit)).toBe(`Contrôle de la lentille commandée le 1 janvier 2026 · ${guarantee}`);
  const bothThatDay = { OD: visit.orderedAt, OG: "2026-01-01T16:00:00Z" };
  expect(controlText({ ...visit, eyesOrderedAt: bothThatDay })).toBe(controlText(visit));
});

// The left lens ordered again in March was told "garantie d'échange terminée le 4 juillet 2026", the right one's.
test("a control of two lenses ordered on different days gives each its own guarantee", () => {
  vi.setSystemTime("2026-08-01");
  onTestFinished(() => void vi.useRealTimers());
  const eyesOrderedAt = { OD: "2026-01-05T10:00:00Z", OG: "2026-03-20T10:00:00Z" };
  expect(
    controlText(
      { sourceId: "local_1", orderedAt: eyesOrderedAt.OD, eyesOrderedAt, stage: null },
      "Dossier 1",
    ),
  ).toBe(
    "Contrôle des lentilles commandées (dossier « Dossier 1 ») · OD : le 5 janvier 2026, garantie d'échange " +
      "terminée le 4 juillet 2026 · OG : le 20 mars 2026, échange garanti jusqu'au 16 septembre 2026",
  );
});

// The right lens ordered anew at the last control, never marked as placed, was shown with the left one's date.
test("a control whose lenses are not all dated names the eye that the date is of", () => {
  vi.setSystemTime("2026-04-01");
  onTestFinished(() => void vi.useRealTimers());
  const visit = {
    sourceId: "local_1",
    orderedAt: "2026-03-02T10:00:00Z",
    eyesOrderedAt: { OG: "2026-03-02T10:00:00Z" },
    stage: null,
  };
  const guarantee = "échange garanti jusqu'au 29 août 2026";
  expect(controlText(visit, null, ["OD", "OG"])).toBe(
    `Contrôle des lentilles commandées · OG : le 2 mars 2026, ${guarantee}`,
  );
  // Only the left eye wears a lens: its date is the control's.
  expect(controlText(visit, null, ["OG"])).toBe(
    `Contrôle de la lentille commandée le 2 mars 2026 · ${guarantee}`,
  );
});
