import { render } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import type { Range } from "@/domain/topography";
import { TopographyMap } from "@/views/topography";
import { demoTopography } from "../data/demo-topography";
import { TopographyThumb } from "./TopographyThumb";

/** The pixels that each picture puts on its canvas, in a document that otherwise draws nothing. */
function watchPictures() {
  const put: { label: string | null; width: number; data: Uint8ClampedArray }[] = [];
  vi.stubGlobal(
    "ImageData",
    class {
      constructor(
        readonly data: Uint8ClampedArray,
        readonly width: number,
      ) {}
    },
  );
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement) {
    const context = {
      putImageData: ({ data, width }: ImageData) =>
        put.push({ label: this.getAttribute("aria-label"), width, data }),
      setTransform() {},
    };
    return context as unknown as CanvasRenderingContext2D;
  });
  return put;
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const cornea = { kFlat: 7.8, kSteep: 7.6, axisDeg: 90, e: 0.5 };
const treated = { flattening: 2, zoneRadius: 2.2 };

test.each<[string, number, Range | undefined]>([
  ["on its own range", 1, undefined],
  ["on a shared range, on a dense screen", 2, [41, 47.5]],
])("a thumbnail is the map view's thumbnail, pixel for pixel, %s", (_, pixelRatio, range) => {
  vi.stubGlobal("devicePixelRatio", pixelRatio);
  const put = watchPictures();
  const points = demoTopography("thumb_OD", cornea, treated);
  render(
    <>
      <TopographyMap variant="thumb" points={points} side="OD" size={145} range={range} />
      <TopographyThumb points={points} side="OD" size={145} range={range} />
    </>,
  );
  const [view, thumb] = put;
  expect([view.label, view.width]).toEqual(["Topographie OD", Math.round(145 * pixelRatio)]);
  expect(thumb.label).toBe(view.label);
  expect(thumb.width).toBe(view.width);
  expect(thumb.data.findIndex((value, at) => value !== view.data[at])).toBe(-1);
});
