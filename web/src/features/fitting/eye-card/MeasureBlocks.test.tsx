import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import type { EyeRecord } from "@/domain/visits";
import { KeratometryBlock, RefractionBlock } from "./MeasureBlocks";

const session = { canEditValues: true, editEyeValue: vi.fn() };
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));

const eye = (kFlat: number, kSteep = 7.6): EyeRecord => ({ side: "OD", kFlat, kSteep, keratometryAxis: 10 });

beforeEach(() => localStorage.setItem("kerato-unit", "D"));
afterEach(() => {
  localStorage.clear();
  session.editEyeValue.mockClear();
});

const committed = () => session.editEyeValue.mock.calls.map(([, edit]) => edit.value);

// D = 337.5 / r. The radii accepted are 5 to 11 mm, that is 30.68 (337.5 / 11 = 30.6818) to 67.50 D.
test.each<[string, number, string, number[]]>([
  ["a value typed in dioptres, as the radius it gives", 7.8, "44,25{Enter}", [7.63]],
  ["the flattest radius, typed as it is shown", 10.95, "30,68{Enter}", [11]],
  // 30.82 D, then 30.75 and the bound.
  ["the flattest radius, stepped down to", 10.95, "{ArrowDown}{ArrowDown}{Enter}", [11]],
  ["the steepest radius", 5.1, "67,5{Enter}", [5]],
  ["nothing beyond the steepest radius", 5.1, "67,75{Enter}", []],
])("Kf in dioptres commits %s", async (_, kFlat, keys, radii) => {
  render(<KeratometryBlock eye={eye(kFlat, 5)} />);
  await userEvent.click(screen.getByRole("button", { name: /^Kf / }));
  await userEvent.keyboard(keys);
  expect(committed()).toEqual(radii);
  if (radii.length === 0)
    expect(screen.getByRole("alert").textContent).toBe("Valeur attendue entre 30,68 et 67,5");
});

test("Kf in dioptres keeps showing what was typed, though its radius reads back otherwise", async () => {
  const { rerender } = render(<KeratometryBlock eye={eye(7.8)} />);
  // 337.5 / 7.80 = 43.269; the mean K 7.70 mm is 43.831 D.
  expect(screen.getByRole("button", { name: /^Kf / }).textContent).toBe("43,27");
  expect(screen.getByText("43,83")).toBeInTheDocument();
  await userEvent.click(screen.getByRole("button", { name: /^Kf / }));
  await userEvent.keyboard("44,25{Enter}");
  // 337.5 / 44.25 = 7.627 → 7.63 mm, which alone would read 337.5 / 7.63 = 44.23 D.
  rerender(<KeratometryBlock eye={eye(7.63)} />);
  expect(screen.getByRole("button", { name: /^Kf / }).textContent).toBe("44,25");
  rerender(<KeratometryBlock eye={eye(7.64)} />);
  expect(screen.getByRole("button", { name: /^Kf / }).textContent).toBe("44,18");
});

// As the refraction's other forms: powers to the hundredth, axes in whole degrees.
test.each<[string, RegExp, string, string | null]>([
  ["a sphere with a third decimal", /^Sphère /, "-2,125{Enter}", "2 décimales au plus"],
  ["an axis with a fraction of a degree", /^Axe /, "90,5{Enter}", "Pas un nombre entier"],
  ["a sphere to the hundredth", /^Sphère /, "-2,12{Enter}", null],
  ["a whole axis", /^Axe /, "90{Enter}", null],
])("the refraction's cells refuse %s", async (_, cell, keys, refusal) => {
  render(<RefractionBlock eye={{ side: "OD", sphere: -2, cylinder: -1, axis: 10, addition: 0 }} />);
  await userEvent.click(screen.getByRole("button", { name: cell }));
  await userEvent.keyboard(keys);
  if (refusal === null) expect(committed()).toHaveLength(1);
  else {
    expect(committed()).toEqual([]);
    expect(screen.getByRole("alert").textContent).toBe(refusal);
  }
});

test("the keratometry's axis refuses a fraction of a degree", async () => {
  render(<KeratometryBlock eye={eye(7.8)} />);
  await userEvent.click(screen.getByRole("button", { name: /^Axe K / }));
  await userEvent.keyboard("12,5{Enter}");
  expect(committed()).toEqual([]);
  expect(screen.getByRole("alert").textContent).toBe("Pas un nombre entier");
});

test("a refraction read only, without an addition, says so", () => {
  session.canEditValues = false;
  try {
    render(<RefractionBlock eye={{ side: "OD", sphere: -2 }} />);
    expect(screen.getByText("Addition").parentElement?.textContent).toMatch(/−2,00.*Addition\s*aucune/);
  } finally {
    session.canEditValues = true;
  }
});

// Any negative eccentricity counts against the lens: one just below 0 must not read as 0,00 beside it.
test.each<[number, string]>([
  [-0.004, "−0,004"],
  [-0.2, "−0,20"],
  [0.004, "0,00"],
])("an eccentricity of %d reads %s", (eccentricity, shown) => {
  render(<KeratometryBlock eye={{ ...eye(7.8), eccentricity }} />);
  expect(screen.getByRole("button", { name: /^e plat / }).textContent).toBe(shown);
});
