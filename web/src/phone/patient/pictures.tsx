import { useEffect, useMemo, useState } from "react";
import { type SimulationSpec, viewRadiusFor } from "@/domain/fluorescein";
import { diameterText, type Points, type Range, type TopographyDifference } from "@/domain/topography";
import type { EyeRecord } from "@/domain/visits";
import { TopographyMap } from "@/views/topography";
import { Segmented } from "../kit/controls";
import { feedback } from "../shell/feedback";
import { hvidOf } from "../studio/eye-model";
import { FluoMiniature } from "../studio/FluoMiniature";
import { useCycle } from "./useCycle";

const BLINK = { cycleMs: 3200, frameMs: 45, lift: 0.7, risen: 0.08, settled: 0.5 };

interface BlinkingLensProps {
  lens: SimulationSpec;
  eye: EyeRecord;
  size: number;
  playing: boolean;
}

/** The lid lifts the lens, which sinks back and rests until the next blink. */
export function BlinkingLens({ lens, eye, size, playing }: BlinkingLensProps) {
  const { cycleMs, frameMs, lift, risen, settled } = BLINK;
  const phase = useCycle(playing, cycleMs, frameMs) ?? 0;
  const dy = lift * (phase < risen ? phase / risen : Math.max(0, (settled - phase) / (settled - risen)));
  const offset = useMemo(() => ({ dx: 0, dy }), [dy]);
  return (
    <FluoMiniature
      lens={lens}
      eye={eye}
      size={size}
      offset={offset}
      viewRadius={viewRadiusFor(lens.p.diameter, hvidOf(eye))}
    />
  );
}

const CHART = ["E", "F P", "T O Z", "L P E D", "P E C F D", "E D F C Z P"];
const SHARPENS_AFTER_MS = 1100;

/** What the wearer sees without the correction, then with it. */
export function LetterChart({
  correction,
  orthoK,
  playing,
}: {
  correction: number;
  orthoK: boolean;
  playing: boolean;
}) {
  const [sight, setSight] = useState<"blurred" | "sharp">("blurred");

  useEffect(() => {
    if (!playing) return;
    const timer = setTimeout(() => {
      setSight("sharp");
      feedback.impact("medium");
    }, SHARPENS_AFTER_MS);
    return () => {
      clearTimeout(timer);
      setSight("blurred");
    };
  }, [playing]);

  const blur = sight === "sharp" ? 0 : Math.min(9, 2.2 * correction);
  const options = [
    { value: "blurred", label: orthoK ? "Le soir" : "Sans lentille" },
    { value: "sharp", label: orthoK ? "Au réveil" : "Avec lentilles" },
  ] as const;
  return (
    <div className="m-chart">
      <div role="img" aria-label="Échelle de lettres">
        <div style={{ filter: `blur(${blur}px)` }}>
          {CHART.map((line, index) => (
            <p key={line} style={{ fontSize: 42 - 6 * index }}>
              {line}
            </p>
          ))}
        </div>
      </div>
      <Segmented label="Vision" options={options} value={sight} onChange={setSight} />
    </div>
  );
}

interface ProgressProps {
  before: Points;
  today: Points;
  difference: TopographyDifference;
  range: Range | null;
  size: number;
}

export function Progress({ before, today, difference, range, size }: ProgressProps) {
  const thumbnail = (points: Points, caption: string) => (
    <figure>
      <TopographyMap variant="thumb" points={points} range={range} size={Math.round(0.46 * size)} />
      <figcaption>{caption}</figcaption>
    </figure>
  );
  return (
    <div className="m-progress" style={{ width: size }}>
      {thumbnail(before, "Avant")}
      {thumbnail(today, "Aujourd'hui")}
      <figure>
        <TopographyMap {...difference} variant="thumb" scale="difference" size={Math.round(0.62 * size)} />
        <figcaption>
          {difference.zone ? `Zone de traitement : ${diameterText(difference.zone)}` : "Différence"}
        </figcaption>
      </figure>
    </div>
  );
}
