import { Moon, Sun } from "lucide-react";
import { useLayoutEffect, useMemo, useRef } from "react";
import { backSurfaceOf, keratometryCornea, type SimulationSpec } from "@/domain/fluorescein";
import type { EyeRecord } from "@/domain/visits";
import { prepareCanvas } from "@/views/fluorescein";
import { corneaOf } from "../studio/eye-model";
import { nightMoment, nightSection } from "./night";
import { paintNight } from "./paint-night";
import { useCycle } from "./useCycle";

const NIGHT_MS = 9000;

const CLOCK = {
  bedtime: "22 h · on pose la lentille",
  night: "Pendant le sommeil · la cornée se remodèle",
  morning: "7 h · on retire la lentille",
};

interface NightSceneProps {
  lens: SimulationSpec;
  eye: EyeRecord;
  /** In dioptres. */
  correction: number;
  width: number;
  playing: boolean;
}

/** One night in an ortho-K lens, over and over. */
export function NightScene({ lens, eye, correction, width, playing }: NightSceneProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const section = useMemo(
    () => nightSection(backSurfaceOf(lens), keratometryCornea(corneaOf(eye)), correction),
    [lens, eye, correction],
  );
  const phase = useCycle(playing, NIGHT_MS) ?? 0.5;
  const { period } = nightMoment(phase);
  const height = Math.round(0.62 * width);

  useLayoutEffect(() => {
    const context = canvas.current && prepareCanvas(canvas.current, width, height);
    if (context) paintNight(context, width, height, section, nightMoment(phase));
  }, [width, height, section, phase]);

  return (
    <figure className="m-night">
      <div className={`m-sky is-${period}`}>
        <Moon className="m-sky__moon" size={34} fill="currentColor" />
        <Sun className="m-sky__sun" size={40} fill="currentColor" />
        <p>{CLOCK[period]}</p>
        <canvas
          ref={canvas}
          role="img"
          aria-label="La lentille sur la cornée, vue en coupe"
          style={{ width, height }}
        />
      </div>
      <figcaption className="m-note">Épaisseurs agrandies pour être visibles</figcaption>
    </figure>
  );
}
