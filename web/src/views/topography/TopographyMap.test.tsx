import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import type { Side } from "@/domain/side";
import { sampleMap } from "@/domain/topography/test-corneas";
import { TopographyMap } from "./TopographyMap";

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

/** Where each letter was written on the map's canvas, in CSS pixels from its centre. */
function watchLetters() {
  const letters = new Map<string, number>();
  vi.stubGlobal("Path2D", class {});
  vi.stubGlobal(
    "ImageData",
    class {
      constructor(readonly data: Uint8ClampedArray) {}
    },
  );
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
    () =>
      new Proxy({} as Record<string | symbol, unknown>, {
        get: (context, key) =>
          key in context
            ? context[key]
            : (text: string, x: number) => {
                if (key === "fillText") letters.set(text, x);
              },
        set: (context, key, value) => {
          context[key] = value;
          return true;
        },
      }) as unknown as CanvasRenderingContext2D,
  );
  return letters;
}

// A toric cornea of 7.9 mm along its flat meridian at 90° and 7.6 mm across it: 337.5 / r gives 42.72 D up
// and down, 44.41 D right and left, and their mean half-way, on every ring.
const [FLAT, STEEP] = [337.5 / 7.9, 337.5 / 7.6];
const toric = sampleMap(({ angle }) => FLAT + (STEEP - FLAT) * Math.sin(angle - Math.PI / 2) ** 2, {
  meridians: 256,
  rings: 90,
  coverage: 4.5,
});

test.each([
  // A map of 320 px shows 4.5 mm on 144 px from its centre: 32 px a millimetre.
  ["up", 1, [160, 96], "42,72 D", "2,0 mm · 90°"],
  ["right", 1, [224, 160], "44,41 D", "2,0 mm · 0°"],
  ["down and left", 1, [160 - 48 * Math.SQRT1_2, 160 + 48 * Math.SQRT1_2], "43,56 D", "1,5 mm · 225°"],
  ["up, on a map shown twice as large", 2, [160, 96], "42,72 D", "2,0 mm · 90°"],
] as const)("the value under the pointer %s is the cornea's there", (_, zoom, [x, y], value, place) => {
  watchLetters();
  render(<TopographyMap points={toric} side="OD" size={320} />);
  const canvas = screen.getByRole("img");
  vi.spyOn(canvas, "getBoundingClientRect").mockReturnValue(
    DOMRect.fromRect({ x: 10, y: 20, width: 320 * zoom, height: 320 * zoom }),
  );
  // This document has no pointer events: a mouse event of that name stands in for one.
  const [clientX, clientY] = [10 + x * zoom, 20 + y * zoom];
  fireEvent(canvas, new MouseEvent("pointermove", { bubbles: true, clientX, clientY }));
  expect(screen.getByRole("status").textContent).toBe(`${value}${place}`);
});

test.each<[Side, number]>([
  ["OD", 1],
  ["OG", -1],
])("the nose of %s is on its side of the map", (side, nasal) => {
  const letters = watchLetters();
  render(<TopographyMap points={toric} side={side} size={320} />);
  expect(Math.sign(letters.get("N") ?? 0)).toBe(nasal);
  expect(Math.sign(letters.get("T") ?? 0)).toBe(-nasal);
});
