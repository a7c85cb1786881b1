import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NavigationContext, type PhoneNavigation } from "../navigation";
import { feedback } from "../shell/feedback";
import { ExpressScreen } from "./ExpressScreen";
import { DEFAULT_VALUES, EXPRESS_MODELS, expressLens } from "./express";

function openExpress() {
  const navigation = { push: vi.fn(), pop: vi.fn(), openPatient: vi.fn(), signOut: vi.fn() };
  render(
    <NavigationContext.Provider value={navigation as unknown as PhoneNavigation}>
      <ExpressScreen />
    </NavigationContext.Provider>,
  );
}

const result = () => screen.getByRole("region", { name: "Résultat" });

test.each([
  ["Kf", "25", "Kf 25 : entre 6,50 et 9,00 mm", "7,7", "7,70"],
  ["Kf", "6,4", "Kf 6,4 : entre 6,50 et 9,00 mm", "7,7", "7,70"],
  ["Ks", "7,9", "Ks 7,9 : entre 6,50 et 7,80 mm", "7,7", "7,70"],
  // The dioptre is written D, even in the middle of the reason.
  ["Sphère", "-9", "Sphère -9 : entre −8,00 et +6,00 D", "-2", "−2,00"],
  ["Sphère", "moins deux", "Sphère moins deux : pas un nombre", "-2", "−2,00"],
  ["Sphère", "+6,25", "Sphère +6,25 : entre −8,00 et +6,00 D", "−2", "−2,00"],
  ["Kf", "7e0", "Kf 7e0 : pas un nombre", "7,7", "7,70"],
  ["DIV", "１１,６", "DIV １１,６ : pas un nombre", "11.6", "11,6"],
])("a typed %s of %s stays as typed, and no lens stands for it", (label, typed, refusal, mended, shown) => {
  openExpress();
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
  const field = screen.getByRole("textbox", { name: new RegExp(`^${label} `) });
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveValue(typed);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(within(result()).getByRole("alert")).toHaveTextContent(refusal);
  expect(within(result()).queryByRole("button")).toBeNull();

  fireEvent.change(field, { target: { value: mended } });
  fireEvent.blur(field);
  expect(field).toHaveValue(shown);
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
});

test("an eccentricity of 1 is a parabola, on which no ortho-K lens is computed: the field and its range are named", () => {
  openExpress();
  const field = screen.getByRole("textbox", { name: /^Excentricité/ });
  fireEvent.change(field, { target: { value: "1" } });
  fireEvent.blur(field);
  expect(within(result()).getByRole("alert")).toHaveTextContent(
    "Excentricité 1,00 : hors de ce que le calcul de ce modèle accepte (Excentricité de 0,00 à 0,99).",
  );
  // A rigid lens is computed on it.
  fireEvent.click(screen.getByRole("button", { name: "Rigide" }));
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
});

test("a held button steps at once, after 380 ms, then ever faster, and stops at the bound", () => {
  vi.useFakeTimers();
  // The test document has no pointer capture.
  Element.prototype.releasePointerCapture = () => {};
  const tick = vi.spyOn(feedback, "tick");
  openExpress();
  const sphere = screen.getByRole("textbox", { name: /^Sphère/ });
  const plus = screen.getByRole("button", { name: "Sphère plus" });
  const after = (ms: number) => {
    act(() => vi.advanceTimersByTime(ms));
    return (sphere as HTMLInputElement).value;
  };

  fireEvent.pointerDown(plus);
  // −2.75, then a step at 0, at 380 and 380 + 304 ms; 304 × 0.8 = 243.2 ms later, in whole milliseconds
  // as timers count them, the fourth.
  expect([after(0), after(379), after(1), after(303), after(1), after(243)]).toEqual([
    "−2,50",
    "−2,50",
    "−2,25",
    "−2,25",
    "−2,00",
    "−1,75",
  ]);
  fireEvent.pointerUp(plus);
  expect(after(1000)).toBe("−1,75");

  // From −1.75 to +6.00 are 31 steps of 0.25, each with its tick; none once at the bound. The page is
  // drawn between two steps, as the shortest delay, 60 ms, leaves time for.
  tick.mockClear();
  fireEvent.pointerDown(plus);
  const held = (ms: number) => {
    for (let elapsed = 0; elapsed < ms; elapsed += 20) after(20);
    return after(0);
  };
  // Steps at 0, 380, 684, 927, 1121, 1276, 1400, 1499, 1578, 1641, then every 60 ms: 15 of them by 2 s.
  expect(held(2000)).toBe("+2,00");
  expect(held(8000)).toBe("+6,00");
  expect(tick).toHaveBeenCalledTimes(31);
  fireEvent.pointerLeave(plus);
  vi.useRealTimers();
  Reflect.deleteProperty(Element.prototype, "releasePointerCapture");
});

test("a myopia ortho-K on a hyperopic eye is not made: its value and range are named, and no lens is shown", () => {
  openExpress();
  const field = screen.getByRole("textbox", { name: /^Sphère/ });
  fireEvent.change(field, { target: { value: "+3" } });
  fireEvent.blur(field);
  expect(within(result()).getByRole("alert")).toHaveTextContent(
    /^La lentille calculée ne se fabrique pas ainsi : M −\d+,?\d* hors fabrication \(de −0,5 à 9\)\.$/,
  );
  expect(within(result()).queryByRole("button")).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "VMXH" }));
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
});

test.each([
  // Halves go up, as on paper, also where the binary value times a hundred falls a hair below its half.
  ["Kf", "8,075", "8,08"],
  ["Kf", "8,155", "8,16"],
  ["Excentricité", "0,565", "0,57"],
])("a typed %s of %s is rounded to %s", (label, typed, shown) => {
  openExpress();
  const field = screen.getByRole("textbox", { name: new RegExp(`^${label}( |$)`) });
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveValue(shown);
});

test("a Ks refused above Kf is taken, as shown, once Kf rises to it", () => {
  openExpress();
  const [kFlat, kSteep] = ["Kf", "Ks"].map((label) =>
    screen.getByRole("textbox", { name: new RegExp(`^${label} `) }),
  );
  fireEvent.change(kSteep, { target: { value: "7,9" } });
  fireEvent.blur(kSteep);
  expect(within(result()).getByRole("alert")).toHaveTextContent("Ks 7,9 : entre 6,50 et 7,80 mm");

  fireEvent.change(kFlat, { target: { value: "8" } });
  fireEvent.blur(kFlat);
  // The lens stands for the Ks on screen, not for the 7.68 held before it was typed.
  expect(kSteep).toHaveValue("7,90");
  expect(kSteep).not.toHaveAttribute("aria-invalid");
  fireEvent.change(kFlat, { target: { value: "7,95" } });
  fireEvent.blur(kFlat);
  expect(kSteep).toHaveValue("7,90");
  fireEvent.change(kFlat, { target: { value: "7,85" } });
  fireEvent.blur(kFlat);
  expect(kSteep).toHaveValue("7,85");
});

test("a myopic eye given the hyperopic VMXH is told the sphere its lens is computed for", () => {
  openExpress();
  fireEvent.click(screen.getByRole("button", { name: "VMXH" }));
  // The default −2.75 eye: its lens is the +2.75 eye's.
  expect(result()).toHaveTextContent(
    "Calculée pour une sphère de +2,75 D : la VMXH corrige l'hypermétropie.",
  );

  const field = screen.getByRole("textbox", { name: /^Sphère/ });
  fireEvent.change(field, { target: { value: "+2,75" } });
  fireEvent.blur(field);
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
  expect(result()).not.toHaveTextContent("Calculée pour");
});

// A steep cornea of Kf 8,00 / Ks 6,50: the steep meridian of the lens comes below what its model is made in.
// On a nearly round one, Kf 7,80 / Ks 7,68, Vantor TI takes r'0 = Ks + 0,10, 7,80 on its step, flatter than
// the r0 of 7,75: its flat radius would lie across the steep meridian.
test.each([
  ["Vantor TI", /: r'0 6,6 hors fabrication \(de 6,9 à 8,9\)\.$/],
  [
    "Vantor TI",
    /: r'0 \(7,80\) doit être inférieur ou égal à r0 \(7,75\) : le méridien serré est le plus cambré\.$/,
    7.8,
    7.68,
  ],
  ["VODO", /: K' [\d,]+ hors fabrication \(de 6,7 à 8,9\), P' [\d,]+ hors fabrication \(de 6,7 à 8,9\)\.$/],
])("a %s not made names its steep values as the chips do", (label, refusal, kFlat = 8, kSteep = 6.5) => {
  const model = [...EXPRESS_MODELS.rigid, ...EXPRESS_MODELS.orthok].find((entry) => entry.label === label);
  const outcome = model && expressLens(model, { ...DEFAULT_VALUES, kFlat, kSteep });
  expect(outcome?.lens).toBeNull();
  expect(outcome && "error" in outcome ? outcome.error : "").toMatch(refusal);
});
