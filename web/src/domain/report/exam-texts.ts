import {
  type ControlEntry,
  fluoDepth,
  type OverRefraction,
  overRefractionInRange,
  type SlitLamp,
} from "../follow-up";
import { asText } from "../json";
import {
  DISPLAY_KEYS,
  k_order_problem,
  type LensParameter,
  lens_made_problems,
  measureRangeProblem,
  type ParameterKey,
  parameter_label,
  parameterKey,
  parameterValue,
} from "../lens";
import { formatNumber, isFiniteNumber } from "../numbers";
import { SIDES } from "../side";
import { joinPresent } from "../text";
import { type EyeRecord, eyeOf, MEASURE_KEYS } from "../visits";

type Measure = number | null | undefined;

const signed = (value: number) => formatNumber(value, 2, { signed: true });
const power = (value: Measure) => (value ? signed(value) : "Plan");
const degrees = (value: number) => `${Math.round(value)}°`;
const listed = (...values: Measure[]) =>
  values
    .filter(isFiniteNumber)
    .map((value) => formatNumber(value))
    .join(" / ");

const REPORT_LABELS: Partial<Record<string, string>> = {
  steepBaseCurve: "r0'",
  steepKParameter: "K'",
  steepPParameter: "P'",
  cylinderAxis: "Axe",
  totalDiameter: "ØT",
  backOpticalZoneDiameter: "ØZO",
  frontOpticalZoneDiameter: "ØZO ant.",
  backFlatOpticalComplementaryDiameter: "ØZO plat",
  backSteepOpticalComplementaryDiameter: "ØZO serré",
  steepPeripheralRadius1: "r1'",
  steepPeripheralRadius2: "r2'",
  steepPeripheralRadius3: "r3'",
  edgeClearance: "Dég.",
  edgeClearanceAt0: "Dég. 0°",
  edgeClearanceAt90: "Dég. 90°",
  baseCurveEccentricity: "e r0",
  centreThicknessComplement: "Compl. ép.",
} satisfies Partial<Record<ParameterKey, string>>;

const reportLabel = (name: string) => REPORT_LABELS[parameterKey(name)] ?? parameter_label(name);

/** On an ortho-K lens these add to the zone that the design computes: they are not diameters. */
const ORTHOK_ZONE_COMPLEMENTS: Partial<Record<string, string>> = {
  backOpticalZoneDiameter: "Compl. ØZO",
  backFlatOpticalComplementaryDiameter: "Compl. ØZO plat",
  backSteepOpticalComplementaryDiameter: "Compl. ØZO serré",
} satisfies Partial<Record<ParameterKey, string>>;

const isOrthoK = (parameters: readonly LensParameter[]) =>
  parameterValue(parameters, "kParameter") !== null &&
  (parameterValue(parameters, "mParameter") !== null || parameterValue(parameters, "hParameter") !== null);

const PARAMETER_FORMATS: Partial<Record<string, (value: number) => string>> = {
  cylinderAxis: degrees,
  sphere: power,
  cylinder: power,
  addition: power,
};

/**
 * A zero means "none", except for the sphere and for the axis of a toric lens. A lens with a cylinder of 0 is
 * spherical: its axis is told the prescriber no more than it is ordered.
 */
export function reportParameters(parameters: readonly LensParameter[]): { label: string; value: string }[] {
  const cylinder = parameterValue(parameters, "cylinder");
  const zeroCounts = (key: string) => key === "sphere" || (key === "cylinderAxis" && Boolean(cylinder));
  const leftOut = (key: string, value: number) =>
    key === "favor_myopia_control" ||
    (value === 0 && !zeroCounts(key)) ||
    (key === "cylinderAxis" && cylinder === 0);
  const complements = isOrthoK(parameters) ? ORTHOK_ZONE_COMPLEMENTS : {};
  return DISPLAY_KEYS.flatMap((key) => {
    const value = parameterValue(parameters, key);
    if (value === null || leftOut(key, value)) return [];
    const complement = complements[key];
    if (complement) return { label: complement, value: signed(value) };
    return {
      label: reportLabel(key),
      value: (PARAMETER_FORMATS[key] ?? formatNumber)(value),
    };
  });
}

/**
 * Why the letter cannot be printed: a lens of these eyes that its model is not made as, such as one
 * recomputed beyond its range by a later measure, is not one to tell the prescriber of. Null when none.
 */
export function unmadeLensText(eyes: readonly EyeRecord[]): string | null {
  const reasons = SIDES.flatMap((side) => {
    const lens = eyeOf(eyes, side)?.lens;
    const outside = lens?.model ? lens_made_problems(lens, reportLabel) : [];
    return outside.length > 0 ? `Lentille ${side} : ${outside.join(", ")}.` : [];
  });
  if (reasons.length === 0) return null;
  return `${reasons.join(" ")} Une lentille qui ne se fabrique pas ainsi ne peut pas figurer au compte rendu.`;
}

/** What of an eye's refraction and keratometry its fields refuse as they are typed, or a Ks flatter than Kf. */
function refusedMeasures(eye: EyeRecord): string[] {
  const outside = MEASURE_KEYS.flatMap((key) => {
    const value = eye[key];
    return (isFiniteNumber(value) && measureRangeProblem(key, value)) || [];
  });
  const order = k_order_problem(eye);
  return order ? [...outside, order.replace(/\.$/u, "")] : outside;
}

/**
 * Why the letter cannot be printed: a measure of these eyes that its field refuses, kept by an earlier version
 * or a hand edit of the file, is not one to tell the prescriber of. Null when none.
 */
export function unprintedMeasureText(eyes: readonly EyeRecord[]): string | null {
  const reasons = SIDES.flatMap((side) => {
    const eye = eyeOf(eyes, side);
    const refused = eye ? refusedMeasures(eye) : [];
    return refused.length > 0 ? `${side} : ${refused.join(", ")}.` : [];
  });
  if (reasons.length === 0) return null;
  return `${reasons.join(" ")} Une mesure que sa case refuse ne peut pas figurer au compte rendu : corrigez-la dans le dossier.`;
}

function correctionText(sphere: Measure, cylinder: Measure, axis: Measure, addition: Measure): string {
  const astigmatism = cylinder ? [`(${signed(cylinder)})`, isFiniteNumber(axis) && degrees(axis)] : [];
  return joinPresent([
    joinPresent([power(sphere), ...astigmatism], " "),
    addition ? `Add ${signed(addition)}` : null,
  ]);
}

/** "−2,50 (−0,75) 10° · Add +1,50". */
export const refractionText = ({ sphere, cylinder, axis, addition }: EyeRecord): string =>
  isFiniteNumber(sphere) || isFiniteNumber(cylinder) ? correctionText(sphere, cylinder, axis, addition) : "";

/** "7,80 / 7,65 mm à 10° · e 0,52 / 0,48". */
export function keratometryText(eye: EyeRecord): string {
  const radii = listed(eye.kFlat, eye.kSteep);
  const eccentricities = listed(eye.eccentricity, eye.steepEccentricity);
  const axis = isFiniteNumber(eye.keratometryAxis) ? ` à ${degrees(eye.keratometryAxis)}` : "";
  return radii && joinPresent([`${radii} mm${axis}`, eccentricities && `e ${eccentricities}`]);
}

export const diametersText = ({ hvid, pupilDiameter }: EyeRecord): string =>
  joinPresent([
    isFiniteNumber(hvid) && `DIV ${formatNumber(hvid, 1)} mm`,
    isFiniteNumber(pupilDiameter) && `pupille ${formatNumber(pupilDiameter, 1)} mm`,
  ]);

export const hasOverRefraction = (over: OverRefraction): boolean =>
  Boolean(over.sphere || over.cyl || over.add) && overRefractionInRange(over);

/** "nulle" when none was measured; nothing for one stored beyond what the fields take. */
export function overRefractionText(over: OverRefraction): string {
  if (!overRefractionInRange(over)) return "";
  return hasOverRefraction(over) ? correctionText(over.sphere, over.cyl, over.axis, over.add) : "nulle";
}

/** In the order of the sentence: each finding's name, and the words for its values. */
const FINDINGS: [keyof SlitLamp, string, Partial<Record<string, string>>][] = [
  [
    "verticalCentering",
    "centrage vertical",
    {
      ok: "bon",
      highAcceptable: "haut, acceptable",
      highUnacceptableRedescends: "haut, redescend au clignement",
      highUnacceptableStuck: "haut, bloqué",
      lowAcceptable: "bas, acceptable",
      lowUnacceptable: "bas, inacceptable",
    },
  ],
  [
    "horizontalCentering",
    "centrage horizontal",
    { ok: "bon", acceptable: "acceptable", unacceptable: "inacceptable" },
  ],
  [
    "mobility",
    "mobilité",
    { fluid: "fluide", slow: "lente", fast: "rapide", weak: "faible", important: "importante" },
  ],
  ["apicalRotation", "rotation apicale", { fluid: "fluide", jerky: "saccadée", none: "inexistante" }],
  ["fluoCenter", "fluo centrale", { aligned: "alignée", steep: "serrée", flat: "plate" }],
  [
    "peripheryFluo",
    "fluo périphérique",
    { aligned: "alignée", tooTight: "trop serrée", tooLoose: "trop plate" },
  ],
];

export function slitLampSentence(slitLamp: SlitLamp): string {
  const { fluoCenterValue, staining3h9h } = slitLamp;
  // A depth stored beyond what its field takes is no reading: the follow-up rules do not act on it either.
  const depth = isFiniteNumber(fluoCenterValue) ? fluoDepth(slitLamp) : null;
  const depthText = depth === null ? "" : ` (${formatNumber(depth)} mm)`;
  const findings = FINDINGS.map(([field, name, words]) => {
    const word = words[asText(slitLamp[field])];
    return word && `${name} ${word}${field === "fluoCenter" ? depthText : ""}`;
  });
  const text = joinPresent([...findings, staining3h9h && "kératite 3h-9h"], ", ");
  return text && `${text[0].toUpperCase()}${text.slice(1)}.`;
}

export const controlComment = ({ slitLamp }: ControlEntry): string => asText(slitLamp.comment).trim();

export const controlHasContent = (entry: ControlEntry | undefined): boolean =>
  Boolean(
    entry && (hasOverRefraction(entry.overRef) || slitLampSentence(entry.slitLamp) || controlComment(entry)),
  );
