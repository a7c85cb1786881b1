// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import drawing from "./eye.svg?raw";
import { isCoarse, runsOf } from "./eye-backdrop";

const root = new DOMParser().parseFromString(drawing, "image/svg+xml").documentElement;
const SHAPES = "path, use, circle, ellipse, rect, line, polyline, polygon";
/** Less blurred than this, in the drawing's units, a layer is too fine to be drawn at half the resolution. */
const LEAST_COARSE_BLUR = 5;

function blurOf(element: Element): number | null {
  const filtered = element.closest("[filter]");
  const id = filtered?.getAttribute("filter")?.match(/^url\(#(.+)\)$/)?.[1];
  const blur = id && root.querySelector(`filter[id="${id}"] feGaussianBlur`);
  return blur ? Number(blur.getAttribute("stdDeviation")) : null;
}

const coversAll = (shape: Element) =>
  shape.localName === "rect" &&
  !shape.hasAttribute("x") &&
  !shape.hasAttribute("y") &&
  shape.getAttribute("width") === root.getAttribute("width") &&
  shape.getAttribute("height") === root.getAttribute("height");

describe("the eye's drawing, cut into runs", () => {
  it("keeps every layer once, in the order of drawing, and alternates coarse and fine runs", () => {
    const layers = [...root.children].filter((layer) => !["defs", "title"].includes(layer.localName));
    const runs = runsOf(root);
    expect(runs.flat()).toEqual(layers);
    expect(runs.length).toBeGreaterThan(1);
    for (const [index, run] of runs.entries()) {
      expect(new Set(run.map(isCoarse)).size).toBe(1);
      if (index > 0) expect(isCoarse(run[0])).not.toBe(isCoarse(runs[index - 1][0]));
    }
  });

  it("holds nothing sharp in a coarse layer but a ground that fills the whole picture", () => {
    const coarse = runsOf(root)
      .flat()
      .filter(isCoarse)
      .flatMap((layer) => [...layer.querySelectorAll(SHAPES)]);
    expect(coarse.length).toBeGreaterThan(0);
    for (const shape of coarse) {
      if (!coversAll(shape)) expect(blurOf(shape), shape.outerHTML).toBeGreaterThanOrEqual(LEAST_COARSE_BLUR);
    }
  });
});
