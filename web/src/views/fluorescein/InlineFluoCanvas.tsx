import { useLayoutEffect, useMemo, useRef } from "react";
import { boundedCache } from "@/domain/cache";
import {
  conicCorneaOf,
  cornea_from_points,
  keratometryCornea,
  type LensParameters,
  simulate,
  simulation_spec,
} from "@/domain/fluorescein";
import { CORNEA_FIELDS, normalise_measures, type RawMeasures, refusedMeasure } from "@/domain/lens";
import { oncePerList, type Points } from "@/domain/topography";
import { prepareCanvas } from "./canvas";
import { paintLensAlone } from "./paint-scene";

interface InlineFluoCanvasProps {
  params: LensParameters;
  /** The lens's model id. */
  model: string | null | undefined;
  eye: RawMeasures;
  topoPoints?: Points | null;
  /** With "topo" the keratometry serves only when the points make no surface. */
  source?: "topo" | "kerato";
  /** In CSS pixels. */
  size?: number;
}

type Simulation = ReturnType<typeof simulate>;

/** Fitters go back and forth between consultations: the last lenses simulated on a cornea are kept with it. */
const simulationsOn = oncePerList(() =>
  boundedCache<string, Simulation>({ name: "lenses simulated on a cornea", most: 3, wearerData: true }),
);

const remembered = (points: Points, lens: string, compute: () => Simulation): Simulation =>
  simulationsOn(points).remember(lens, compute);

/**
 * The tear layer that the picture shows: of the lens centred on the points' surface, or on the keratometry when
 * there are no points or they make no surface. Null when the lens cannot be simulated.
 */
export function centredLensMap(
  params: LensParameters,
  model: string | null | undefined,
  eye: RawMeasures,
  points: Points | null | undefined,
): Simulation | null {
  const measures = normalise_measures(eye);
  const conic = conicCorneaOf(measures);
  const spec = simulation_spec(params, model, conic.axisFlat);
  if (!spec) return null;
  const measured = points && cornea_from_points(points);
  // A keratometry that its fields refuse, kept from before or given so by the platform, is nobody's cornea.
  if (!measured && refusedMeasure(measures, CORNEA_FIELDS)) return null;
  const compute = () => simulate(spec, measured?.sag ?? keratometryCornea(conic));
  return points ? remembered(points, JSON.stringify([params, model, conic]), compute) : compute();
}

/** The fluorescein picture of a centred lens, drawn as soon as it is mounted. Nothing when it cannot be simulated. */
export function InlineFluoCanvas({
  params,
  model,
  eye,
  topoPoints,
  source = "topo",
  size = 280,
}: InlineFluoCanvasProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const points = source === "topo" ? topoPoints : null;
  const map = useMemo(() => centredLensMap(params, model, eye, points), [params, model, eye, points]);

  useLayoutEffect(() => {
    const context = canvas.current && prepareCanvas(canvas.current, size, size);
    if (context && map) paintLensAlone(context, size, map);
  }, [map, size]);

  if (!map) return null;
  return (
    <canvas
      ref={canvas}
      className="inline-fluo-canvas"
      role="img"
      aria-label="Image fluo simulée"
      style={{ width: size, height: size }}
    />
  );
}
