import { DATE_PATTERNS, formatDate, parseCacheTime } from "../dates";
import { simulation_spec } from "../fluorescein";
import { model_label } from "../lens";
import { type BySide, bySide, type Side } from "../side";
import { joinPresent } from "../text";
import {
  type CurvatureMode,
  commonCurvatureRange,
  type Disc,
  differenceRange,
  orthokMarks,
  type Points,
  type Range,
  type Topography,
} from "../topography";
import type { EyeRecord } from "../visits";
import { type Consultation, type ConsultedEye, isRoot, treatmentReading } from "./consultation";
import type { Mask } from "./privacy";
import type { ElementKind } from "./share-record";
import { isoTime } from "./texts";

/** What a picture shows. */
export type Subject =
  | { scale: "curvature"; map: Topography; range: Range | null }
  | {
      scale: "difference";
      map: Topography;
      range: Range;
      zone: Disc | null;
      marks: ReturnType<typeof orthokMarks>;
    }
  | { scale: "fluo"; eye: EyeRecord; points?: Points };

export interface Picture {
  side: Side;
  title: string;
  subtitle: string;
  subject: Subject;
}

/** One file that the pages make of an eye's topography. */
export type Figure = {
  kind: ElementKind;
  label: string;
  /** How the progress and the list of skipped elements begin to name it. */
  name: string;
  capturedAt: string | null;
} & ({ picture: Picture } | { json: object });

/** So that a colour means the same on every map of one eye. */
export interface CommonRanges {
  curvature: Range | null;
  difference: Range;
}

export const commonRanges = (consultations: readonly Consultation[]): BySide<CommonRanges> =>
  bySide((side) => {
    const eyes = consultations.flatMap(({ eyes }) => eyes).filter((eye) => eye.side === side);
    const differences = eyes.flatMap((eye) => treatmentReading(eye, "axial")?.difference ?? []);
    const bound = Math.max(1, ...differences.map(({ points }) => differenceRange(points)[1]));
    const maps = eyes.flatMap(({ topo }) => (topo ? [topo.points] : []));
    return { curvature: commonCurvatureRange(maps), difference: [-bound, bound] };
  });

interface Captions {
  /** Of the consultation, masked. */
  label: string;
  day: string;
  capturedAt: string | null;
}

function mapFigures(
  { side, topo, topoMeta }: ConsultedEye,
  { label, day, capturedAt }: Captions,
  range: Range | null,
): Figure[] {
  if (!topo) return [];
  const picture: Picture = {
    side,
    title: `${side} · Topographie axiale`,
    subtitle: joinPresent([label, day, topoMeta?.topographer]),
    subject: { scale: "curvature", map: topo, range },
  };
  const json = {
    format: "orvane-veltra/topographie",
    version: 1,
    side,
    ringNumber: topo.ringNumber ?? null,
    meridianNumber: topo.meridianNumber ?? null,
    captureDate: topoMeta?.captureDate ?? null,
    topographer: topoMeta?.topographer ?? null,
    points: topo.points,
  };
  return [
    { kind: "topo-map", label: "Topographie axiale", name: "Topographie", capturedAt, picture },
    { kind: "topo-points", label: "Points de mesure", name: "Points de mesure", capturedAt, json },
  ];
}

const DIFFERENCES: readonly { mode: CurvatureMode; label: string; name: string }[] = [
  { mode: "axial", label: "Différentielle axiale", name: "Différentielle" },
  { mode: "tangential", label: "Différentielle tangentielle", name: "Différentielle tangentielle" },
];

function differenceFigures(eye: ConsultedEye, captions: Captions, axialRange: Range): Figure[] {
  if (!treatmentReading(eye, "axial")) return [];
  return DIFFERENCES.flatMap(({ mode, label, name }): Figure[] => {
    const reading = treatmentReading(eye, mode);
    if (!reading) return [];
    const { difference: map, analysis } = reading;
    const range = mode === "axial" ? axialRange : differenceRange(map.points);
    const picture: Picture = {
      side: eye.side,
      title: `${eye.side} · ${label}`,
      subtitle: joinPresent([`${captions.label} − initiale`, captions.day]),
      subject: { scale: "difference", map, range, zone: analysis.zone, marks: orthokMarks(analysis) },
    };
    return [{ kind: "topo-diff", label, name, capturedAt: captions.capturedAt, picture }];
  });
}

function fluoFigures(
  { side, eye, optimisation, topo, initial }: ConsultedEye,
  first: boolean,
  { label }: Captions,
): Figure[] {
  const points = (first ? topo : initial)?.points;
  const corneaKnown = Boolean(points || eye?.kFlat);
  if (!eye?.lens || !corneaKnown || !(first || optimisation)) return [];
  const { parameters, model } = eye.lens;
  if (!simulation_spec(parameters, model)) return [];
  return [
    {
      kind: "fluo",
      label: first ? "Image fluo simulée" : "Image fluo simulée (lentille optimisée)",
      name: "Image fluo",
      capturedAt: null,
      picture: {
        side,
        title: `${side} · Image fluo simulée`,
        subtitle: `${label} · ${model ? model_label(model) : "lentille"}`,
        subject: { scale: "fluo", eye, points },
      },
    },
  ];
}

/** The map and its points, the differences of an ortho-K control, and the simulated fluorescein picture. */
export function eyeFigures(
  consultation: Consultation,
  eye: ConsultedEye,
  ranges: CommonRanges,
  mask: Mask,
): Figure[] {
  const captureDate = eye.topoMeta?.captureDate;
  const date = parseCacheTime(captureDate) ?? parseCacheTime(consultation.item.createdAt);
  const captions = {
    label: mask(consultation.item.label),
    day: formatDate(date, DATE_PATTERNS.long),
    capturedAt: isoTime(captureDate),
  };
  return [
    ...mapFigures(eye, captions, ranges.curvature),
    ...differenceFigures(eye, captions, ranges.difference),
    ...fluoFigures(eye, isRoot(consultation), captions),
  ];
}
