import { render } from "@testing-library/react";
import { expect, test } from "vitest";
import type { Exam, TopographyPreview } from "@/domain/topography";
import { Keratometry } from "./Keratometry";

const examWith = (preview: Partial<TopographyPreview>) =>
  ({ state: { preview: { kFlat: null, kSteep: null, kAxis: null, ...preview } } }) as unknown as Exam;

test("each meridian of an exam's keratometry keeps its place, measured or not", () => {
  const cases: [Partial<TopographyPreview>, string][] = [
    [{ kFlat: 7.9, kSteep: 7.72, kAxis: 5 }, "7,90 / 7,72 mm à 5°"],
    [{ kSteep: 7.72 }, "— / 7,72 mm"],
    [{ kFlat: 7.9 }, "7,90 / — mm"],
    [{ kAxis: 5 }, ""],
  ];
  for (const [preview, text] of cases) {
    const { container, unmount } = render(<Keratometry exam={examWith(preview)} />);
    expect(container.textContent).toBe(text);
    unmount();
  }
});
