import { hundredths, toDegrees } from "@/domain/numbers";
import type { TopographyDifference, TreatmentZone } from "./difference";
import { CORNEAL_CENTRE, effectFields } from "./orthok-field";
import { type RingShape, type SectorAxis, sectorOf, type TreatmentRing, treatmentRing } from "./orthok-ring";
import { type Island, opticalZone, treatmentZone, type ZoneProfile, zoneProfile } from "./orthok-zones";
import { type Disc, wrapAngle } from "./points";

/** "vmxh" corrects hyperopia by steepening the centre; the others flatten it. */
export type TreatmentFamily = "vmxm" | "vmxh" | "duruzuzodo";

export type ZoneQuality = "correct" | "small" | "redIsland" | "underCorrection" | "blueIsland";
type EffectVerdict = "under" | "ok" | "over";

export interface Treatment {
  family: TreatmentFamily;
  /** The lens's M, or its H for the hyperopia family, D. */
  target?: number | null;
  /** Diameter, mm. */
  pupil?: number | null;
}

export interface Decentration {
  mm: number;
  /** Degrees, 0..360. */
  angle: number;
  axis: SectorAxis;
  acceptable: boolean;
  degree: 1 | 2;
}

/** What the analysis fills in on the optimisation form. */
export interface DetectedAnswers {
  centering: {
    acceptable: boolean;
    degree: 1 | 2;
    /** Absent when the maps do not reach the ring: its shape is the fitter's to tell. */
    ring?: RingShape;
    decentration?: SectorAxis;
    ringAxis?: SectorAxis;
    doubleRing?: boolean;
  };
  zone: { zone: ZoneQuality; degree: 1 | 2 };
}

/** Without a clear treatment zone, every finding is null and `notes` says so. */
export interface OrthokAnalysis {
  family: TreatmentFamily;
  target: number | null;
  pupil: number | null;
  zone: TreatmentZone | null;
  /** Signed change within 1 mm of the zone's centre, D. */
  centralEffect: number | null;
  effectRatio: number | null;
  effectVerdict: EffectVerdict | null;
  island: Island | null;
  opticalZone: Disc | null;
  /** Null unless both are known. */
  opticalSmallerThanPupil: boolean | null;
  decentration: Decentration | null;
  ring: TreatmentRing | null;
  zoneQuality: ZoneQuality | null;
  answers: DetectedAnswers | null;
  notes: string[];
}

const NO_FINDING = {
  zone: null,
  centralEffect: null,
  effectRatio: null,
  effectVerdict: null,
  island: null,
  opticalZone: null,
  opticalSmallerThanPupil: null,
  decentration: null,
  ring: null,
  zoneQuality: null,
  answers: null,
};

const NO_ZONE = "Pas de zone de traitement nette : effet trop faible ou limite hors de la zone mesurée.";
const RING_UNMEASURED = "L'anneau dépasse la zone mesurée sur les deux cartes : sa forme n'est pas analysée.";
const RING_FAINT = "Anneau de sens opposé non détecté (moins de 0,5 D).";

const SMALL_ZONE = 4;
const MARKED_ISLAND = 1.5;

const positiveOrNull = (value: number | null | undefined) => (value && value > 0 ? value : null);

/** Reads the reshaping that a difference map shows. */
export function analyseOrthok(
  { points, coverage }: Pick<TopographyDifference, "points" | "coverage">,
  treatment: Treatment,
): OrthokAnalysis {
  const { family } = treatment;
  const target = positiveOrNull(treatment.target);
  const pupil = positiveOrNull(treatment.pupil);
  const hyperopia = family === "vmxh";
  const sign = hyperopia ? 1 : -1;
  const fieldAround = effectFields(points, sign);

  const zone = treatmentZone(fieldAround(CORNEAL_CENTRE), coverage);
  if (!zone) return { family, target, pupil, ...NO_FINDING, notes: [NO_ZONE] };

  const field = fieldAround(zone.center);
  const radius = zone.diameter / 2;
  const profile = zoneProfile(field, radius);
  const optical = opticalZone(field, zone, profile.strongest);
  const opticalSmallerThanPupil = optical && pupil ? hundredths(optical.diameter) < pupil : null;
  const zoneQuality = qualityOf(
    profile,
    hyperopia,
    opticalSmallerThanPupil ?? hundredths(zone.diameter) < SMALL_ZONE,
  );
  const decentration = decentrationOf(zone);
  const ringReading =
    coverage >= hundredths(radius + zone.decentration + 0.5) ? treatmentRing(field, radius) : "unmeasured";
  const ring = typeof ringReading === "object" ? ringReading : null;
  const { centralEffect, island } = profile;
  const effectRatio = centralEffect !== null && target ? centralEffect / target : null;
  const markedIsland =
    hyperopia && zoneQuality === "blueIsland" && hundredths(island?.amplitude ?? 0) >= MARKED_ISLAND;

  return {
    family,
    target,
    pupil,
    zone,
    centralEffect: centralEffect === null ? null : sign * centralEffect,
    effectRatio,
    effectVerdict: effectRatio === null ? null : verdictOf(hundredths(effectRatio)),
    island,
    opticalZone: optical,
    opticalSmallerThanPupil,
    decentration,
    ring,
    zoneQuality,
    answers: {
      centering: centeringAnswer(decentration, ringReading, hyperopia),
      zone: { zone: zoneQuality, degree: markedIsland ? 2 : 1 },
    },
    notes: ring ? [] : [ringReading === "faint" ? RING_FAINT : RING_UNMEASURED],
  };
}

function qualityOf({ island, centre }: ZoneProfile, hyperopia: boolean, small: boolean): ZoneQuality {
  if (hyperopia) return island?.kind === "under" ? "blueIsland" : "correct";
  if (island?.kind === "under") return hundredths(centre) <= 0 ? "redIsland" : "underCorrection";
  if (island) return "blueIsland";
  return small ? "small" : "correct";
}

function verdictOf(ratio: number): EffectVerdict {
  if (ratio < 0.75) return "under";
  return ratio > 1.25 ? "over" : "ok";
}

function decentrationOf({ center, decentration: mm }: TreatmentZone): Decentration {
  const angle = toDegrees(wrapAngle(Math.atan2(center.y, center.x)));
  return {
    mm,
    angle,
    axis: sectorOf(hundredths(angle)),
    acceptable: hundredths(mm) <= 0.5,
    degree: hundredths(mm) > 1 ? 2 : 1,
  };
}

/** A ring the maps do not reach gets no answer; a faint one reads as uniform, as does any when centred. */
function centeringAnswer(
  { acceptable, axis, degree }: Decentration,
  reading: ReturnType<typeof treatmentRing>,
  hyperopia: boolean,
): DetectedAnswers["centering"] {
  const ring = typeof reading === "object" ? reading : null;
  const shape: Pick<DetectedAnswers["centering"], "ring"> =
    reading === "unmeasured" ? {} : { ring: (!acceptable && ring?.shape) || "uniform" };
  if (acceptable)
    return { acceptable, degree: 1, ...shape, ...(ring && !hyperopia && { doubleRing: ring.double }) };
  return {
    acceptable,
    decentration: axis,
    degree,
    ...shape,
    ...(ring?.axis !== undefined && { ringAxis: ring.axis }),
  };
}
