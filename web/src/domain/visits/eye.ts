import { isOrthoKLens } from "../follow-up/lens-kind";
import { asArray, asText, isObject } from "../json";
import { type ConePosition, type LensRecord, readParameters } from "../lens";
import { isSide, SIDES, type Side } from "../side";

type Measure = number | null;

/** An eye's lens. A model or a type that is not known is the empty text. */
export interface FittedLens extends LensRecord {
  /** Full names of the parameters set by hand. */
  manual?: string[];
}

/** One eye of a file, platform or local. Members that are not listed here are carried along untouched. */
export interface EyeRecord {
  side: Side;
  sphere?: Measure;
  cylinder?: Measure;
  axis?: Measure;
  addition?: Measure;
  kFlat?: Measure;
  kSteep?: Measure;
  keratometryAxis?: Measure;
  eccentricity?: Measure;
  steepEccentricity?: Measure;
  hvid?: Measure;
  pupilDiameter?: Measure;
  conePosition?: ConePosition | null;
  topographer?: string | null;
  distantVision?: unknown;
  nearVision?: unknown;
  binocularDistantVision?: unknown;
  binocularNearVision?: unknown;
  hasTopography?: boolean;
  lens?: FittedLens | null;
  /** The platform did not deliver this eye, and the cache did. */
  fromCache?: boolean;
  /** Of such an eye, the status with which the platform turned it down; absent when it did not answer. */
  refusedStatus?: number;
  /** Neither did: the record holds nothing else. */
  unavailable?: boolean;
}

/**
 * An acuity as the platform keeps it, "<code>:<text>": what is read of it is all that follows the code,
 * colons included ("monoyer:8/10 (sténopé : 10/10)" is "8/10 (sténopé : 10/10)"). A text without a colon
 * is read whole.
 */
export const acuityOf = (stored: unknown): string => {
  const text = asText(stored);
  return text.slice(text.indexOf(":") + 1);
};

const KERATOMETRY_KEYS = [
  "kFlat",
  "kSteep",
  "keratometryAxis",
  "eccentricity",
  "steepEccentricity",
  "hvid",
  "pupilDiameter",
] as const;

export const MEASURE_KEYS = ["sphere", "cylinder", "axis", "addition", ...KERATOMETRY_KEYS] as const;

function readLens(lens: unknown): FittedLens | undefined {
  if (!isObject(lens)) return undefined;
  return {
    ...lens,
    model: asText(lens.model),
    type: asText(lens.type),
    parameters: readParameters(lens.parameters),
  };
}

/** The eyes of a stored or received list, each with a side and with a well-formed lens or none. */
export const readEyes = (list: unknown): EyeRecord[] =>
  asArray(list)
    .filter(isObject)
    .flatMap((eye) => (isSide(eye.side) ? [{ ...eye, side: eye.side, lens: readLens(eye.lens) }] : []));

export const eyeOf = (eyes: readonly EyeRecord[] | undefined, side: Side): EyeRecord | undefined =>
  eyes?.find((eye) => eye.side === side);

/** The list with this eye in place of the one of its side, right eye first. */
export const withEye = (eyes: readonly EyeRecord[] | undefined, eye: EyeRecord): EyeRecord[] =>
  SIDES.flatMap((side) => (side === eye.side ? eye : (eyeOf(eyes, side) ?? [])));

/** The list with the eyes of `others` for the sides that it lacks, right eye first. */
export const withMissingEyes = (eyes: readonly EyeRecord[], others: readonly EyeRecord[]): EyeRecord[] =>
  SIDES.flatMap((side) => eyeOf(eyes, side) ?? eyeOf(others, side) ?? []);

/**
 * The eyes of a platform file as a record of the workstation keeps them: one that could be read neither from the
 * platform nor from the cache is no record of that eye, and where an eye was read from does not outlive the read.
 */
export const recordedEyes = (eyes: readonly EyeRecord[]): EyeRecord[] =>
  eyes.flatMap(({ fromCache: _fromCache, refusedStatus: _refused, ...eye }) =>
    eye.unavailable ? [] : [eye],
  );

export const orthoKSides = (eyes: readonly EyeRecord[]): Side[] =>
  SIDES.filter((side) => isOrthoKLens(eyeOf(eyes, side)?.lens));

/** Whether a keratometry or a refraction is known: enough to start a calculation or a simulation. */
export const hasMeasures = (eye: EyeRecord | undefined): boolean =>
  (eye?.kFlat ?? eye?.kSteep ?? eye?.sphere ?? eye?.cylinder) != null;
