import { useLayoutEffect, useRef, useState } from "react";
import { meridianSection, type TltMap } from "@/domain/fluorescein";
import { Slider } from "@/ui/Slider";
import { prepareCanvas } from "@/views/fluorescein";
import { paintSection, SECTION_HEIGHT } from "./paint-section";

const DEFAULT_WIDTH = 560;

/** Cornea, tears and lens cut along a meridian of the fitter's choice. `halfWidth` is in mm. */
export function MeridianSection({ map, halfWidth }: { map: TltMap; halfWidth: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [meridian, setMeridian] = useState(0);
  const [width, setWidth] = useState(DEFAULT_WIDTH);

  useLayoutEffect(() => {
    const measure = () => setWidth(canvas.current?.clientWidth || DEFAULT_WIDTH);
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, []);

  useLayoutEffect(() => {
    const context = canvas.current && prepareCanvas(canvas.current, width, SECTION_HEIGHT);
    if (context) paintSection(context, width, meridianSection(map, meridian, halfWidth));
  }, [map, meridian, halfWidth, width]);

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
        style={{ display: "block", width: "100%", height: SECTION_HEIGHT }}
      />
    </div>
  );
}
