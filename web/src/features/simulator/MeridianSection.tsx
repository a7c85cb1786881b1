import { useLayoutEffect, useRef, useState } from "react";
import { meridianSection, type TltMap } from "@/domain/fluorescein";
import { Slider } from "@/ui/Slider";
import { prepareCanvas } from "@/views/fluorescein";
import { paintSection } from "./paint-section";

/** For a canvas that has no size of its own on the screen. */
const DEFAULT_SIZE = { width: 560, height: 170 };

/** Cornea, tears and lens cut along a meridian of the fitter's choice. `halfWidth` is in mm. */
export function MeridianSection({ map, halfWidth }: { map: TltMap; halfWidth: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [meridian, setMeridian] = useState(0);
  // Null until measured, so that the first drawing is made once, at the size that the canvas has.
  const [size, setSize] = useState<typeof DEFAULT_SIZE | null>(null);

  useLayoutEffect(() => {
    const measure = () => {
      const { clientWidth: width = 0, clientHeight: height = 0 } = canvas.current ?? {};
      setSize((known) => (width > 0 && height > 0 ? { width, height } : (known ?? DEFAULT_SIZE)));
    };
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, []);

  useLayoutEffect(() => {
    if (!size) return;
    const context = canvas.current && prepareCanvas(canvas.current, size.width, size.height);
    if (context) paintSection(context, size, meridianSection(map, meridian, halfWidth));
  }, [map, meridian, halfWidth, size]);

  return (
    <div>
      <Slider
        label="Coupe méridienne"
        min={0}
        max={175}
        step={5}
        text={`${meridian}°–${meridian + 180}°`}
        value={meridian}
        onChange={setMeridian}
      />
      <canvas
        ref={canvas}
        role="img"
        aria-label="Coupe de la lentille sur la cornée"
        style={{ display: "block", width: "100%", height: "var(--section-height)" }}
      />
    </div>
  );
}
