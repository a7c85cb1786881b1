import {
  REFRACTION_FORM_BOUNDS,
  REFRACTION_KEYS,
  type RefractionKey,
  WEARER_HVID_BOUNDS,
} from "../calculation";
import { formatDate } from "../dates";
import {
  buildFromMeasures,
  changedKeratometry,
  checkGivenLens,
  type FittingContext,
  k_order_problem,
  keratometryLeftOut,
  keratometryOf,
  type LensRecord,
  lastSegment,
  MEASURE_FIELDS,
  type MeasuresOrigin,
  material_label,
  minusFormRefraction,
  normalise_measures,
  type PlatformKeratometry,
  type RawMeasures,
} from "../lens";
import {
  decimalShift,
  decimalsOf,
  formatNumber,
  isFiniteNumber,
  outsideText,
  placesProblem,
} from "../numbers";
import { type BySide, bySide, type PerSide, SIDES, type Side } from "../side";
import { lowerFirst } from "../text";
import type { ExamPick } from "../topography";
import {
  type CalcResult,
  type EyeRecord,
  eyeOf,
  type FileBySide,
  isLocalId,
  type LocalDocument,
  type PlatformFile,
} from "../visits";

/** The ranges outside which the core refuses a whole file. */
const SENT_BOUNDS = { ...REFRACTION_FORM_BOUNDS, cylinder: { min: -10, max: 0 }, hvid: WEARER_HVID_BOUNDS };

type Refraction = Partial<Record<RefractionKey, number>>;

/**
 * The platform keeps a refraction with a cylinder of zero or less: a plus cylinder is sent transposed, as
 * the lens was computed on it. A missing axis stays missing: the turned one would be an axis nobody measured.
 */
export function withMinusCylinder<T extends Partial<Record<RefractionKey, number | null>>>(measures: T): T {
  if ((measures.cylinder ?? 0) <= 0) return measures;
  const { axis, sphere, ...cylinder } = minusFormRefraction(measures);
  // The sphere is a sum of two typed values, read back as the decimal it stands for: in binary, −2,10 + 1,20
  // is −0,9000000000000001, which the platform's eye would keep as it is.
  const turned = { ...cylinder, sphere: decimalShift(sphere, 0) };
  return isFiniteNumber(measures.axis) ? { ...measures, ...turned, axis } : { ...measures, ...turned };
}

const sentMeasures = (raw: RawMeasures): Record<RefractionKey, number | null> =>
  withMinusCylinder(normalise_measures(raw));

/** The decimals the core takes a measure with, as the forms type it: the iris diameter is left open. */
const SENT_PLACES: Record<RefractionKey, number | undefined> = {
  sphere: 2,
  cylinder: 2,
  axis: 0,
  addition: 2,
  hvid: undefined,
};

/** "pas un nombre entier": why the core refuses a measure written finer than the forms type it. */
function writtenProblem(key: RefractionKey, value: number): string | null {
  const places = SENT_PLACES[key];
  if (places === undefined) return null;
  if (places === 0) return Number.isInteger(decimalShift(value, 0)) ? null : "pas un nombre entier";
  const problem = placesProblem(value, places);
  return problem && lowerFirst(problem);
}

const isSent = (key: RefractionKey, value: number) =>
  value >= SENT_BOUNDS[key].min && value <= SENT_BOUNDS[key].max && writtenProblem(key, value) === null;

function refraction_in_bounds(raw: RawMeasures): Refraction {
  const measures = sentMeasures(raw);
  const kept: Refraction = {};
  for (const key of REFRACTION_KEYS) {
    const value = measures[key];
    if (value !== null && isSent(key, value)) kept[key] = value;
  }
  return kept;
}

const SENT_NAMES: Record<RefractionKey, [label: string, decimals: number]> = {
  sphere: ["Sphère", 2],
  cylinder: ["Cylindre", 2],
  axis: ["Axe", 0],
  addition: ["Addition", 2],
  hvid: ["DIV", 1],
};

/**
 * Why a measure of a calculation would be left out of the platform's file it creates, told before it is sent:
 * the calculation itself takes wider values. Null when every measure goes.
 */
export function unsentMeasureProblem(raw: RawMeasures): string | null {
  const measures = sentMeasures(raw);
  const key = REFRACTION_KEYS.find((name) => {
    const value = measures[name];
    return value !== null && !isSent(name, value);
  });
  if (!key) return null;
  const [label, decimals] = SENT_NAMES[key];
  const shown = (value: number | null) => formatNumber(value ?? 0, decimals);
  const { min, max } = SENT_BOUNDS[key];
  const value = measures[key] ?? 0;
  const written = writtenProblem(key, value);
  const why = written
    ? `${label} ${formatNumber(value, 4, { trim: true })} : ${written}`
    : `${label} ${outsideText(value, { min, max }, decimals)} : le dossier Orvane le prend de ${shown(min)} à ${shown(max)}`;
  return `${why}. Corrigez-le, ou gardez le calcul sur ce poste.`;
}

/** What a calculation puts in a new platform file. */
export interface CalculationFile {
  exams: readonly ExamPick[];
  refraction: BySide<Refraction>;
  keratometry: PerSide<PlatformKeratometry>;
  lenses: PerSide<LensRecord>;
  topoOrigin: FileBySide;
  /** Of the eyes that have a lens and no exam. */
  origins: MeasuresOrigin[];
  /** What had to be left out, for the fitter. */
  lines: string[];
}

/** Who is fitted and by whom, and the wearer's platform files. */
interface SendingContext extends FittingContext {
  files: readonly PlatformFile[];
}

function fileWithRefraction(
  measuresOf: (side: Side) => RawMeasures,
  exams: readonly ExamPick[],
): CalculationFile {
  const refraction = bySide((side) => refraction_in_bounds(measuresOf(side)));
  const lines = SIDES.filter((side) => {
    const measures = sentMeasures(measuresOf(side));
    return REFRACTION_KEYS.some((key) => measures[key] !== null && !(key in refraction[side]));
  }).map((side) => `Mesures ${side} incomplètes : valeurs hors limites`);
  return { exams, refraction, keratometry: {}, lenses: {}, topoOrigin: {}, origins: [], lines };
}

function originOf(
  side: Side,
  sourceId: string | null | undefined,
  hasTopography: boolean,
  { files }: SendingContext,
): MeasuresOrigin {
  if (!sourceId) return { side, origin: "saisie" };
  if (isLocalId(sourceId)) return { side, origin: hasTopography ? "poste" : "saisie" };
  const date = formatDate(files.find(({ id }) => id === sourceId)?.createdAt);
  return { side, origin: "dossier", date, hasTopography };
}

/** The window offers every rigid material, and a model that is not made in the chosen one takes its usual one. */
function substitutionLines(side: Side, chosen: string | null | undefined, sent: string): string[] {
  if (!chosen || lastSegment(chosen) === lastSegment(sent)) return [];
  return [
    `Lentille ${side} calculée en ${material_label(sent)} : ce modèle n'existe pas en ${material_label(chosen)}`,
  ];
}

/** What the calculation window was opened on. */
export interface CalculationSource {
  sourceFileId: string | null;
  topoSources: FileBySide;
  baseEyes: readonly EyeRecord[];
  send?: { topos: readonly ExamPick[]; topoKerato?: PerSide<PlatformKeratometry> };
}

/** The file made from the results of the calculation window. */
export function fileOfCalculation(
  results: PerSide<CalcResult>,
  { sourceFileId, topoSources, baseEyes, send }: CalculationSource,
  context: SendingContext,
): CalculationFile {
  const file = fileWithRefraction((side) => results[side]?.measures, send?.topos ?? []);
  for (const side of SIDES) {
    const { measures, model, material, overrides, lens: calculated } = results[side] ?? {};
    const hasExam = file.exams.some(({ eye }) => eye === side);
    const keratometry = keratometryOf(measures);
    // The platform reads an exam's keratometry itself: only the fitter's corrections follow it.
    file.keratometry[side] = hasExam
      ? (changedKeratometry(send?.topoKerato?.[side], keratometry) ?? undefined)
      : keratometry;
    if (!hasExam && topoSources[side]) file.topoOrigin[side] = topoSources[side];
    const problem = k_order_problem(measures);
    if (!model || !calculated) {
      // A model chosen whose lens the window could not compute, as it may be beside exams that give no K: the
      // eye goes without a lens, and the fitter is told why.
      if (model) {
        const reason =
          problem ?? buildFromMeasures(model, measures, side, context, material, overrides).error;
        file.lines.push(`Lentille ${side} non enregistrée : ${reason || "non calculée"}`);
      }
      // The keratometry left out is told too; an exam's the platform reads.
      if (problem && !hasExam) file.lines.push(`Kératométrie ${side} non envoyée : ${problem}`);
      continue;
    }

    // The lens of the window, with the values that the fitter fixed in it.
    const built = problem ? null : buildFromMeasures(model, measures, side, context, material, overrides);
    if (!built?.lens) {
      file.lines.push(`Lentille ${side} non enregistrée : ${problem || built?.error || "échec"}`);
      continue;
    }
    file.lenses[side] = built.lens;
    file.lines.push(...substitutionLines(side, material, built.lens.material));
    const hasTopography = eyeOf(baseEyes, side)?.hasTopography === true;
    if (!hasExam)
      file.origins.push(originOf(side, topoSources[side] ?? sourceFileId, hasTopography, context));
  }
  return file;
}

/**
 * Why `keratometryOf` would leave out a value of the eye's keratometry, or the whole of it for a Ks flatter
 * than Kf. A calculation's window refuses such values as they are typed; one kept by an earlier version may
 * hold them still.
 */
function unsentKeratometryProblem(raw: RawMeasures): string | null {
  const left = keratometryLeftOut(raw);
  if (!left) return null;
  if ("order" in left) return `${left.order} Corrigez-les, ou gardez le calcul sur ce poste.`;
  const { label, min, max, step } = MEASURE_FIELDS[left.key];
  const shown = (number: number) => formatNumber(number, decimalsOf(step));
  const value = outsideText(left.value, { min, max }, decimalsOf(step));
  return `${label} ${value} : le dossier Orvane le prend de ${shown(min)} à ${shown(max)}. Corrigez-le, ou gardez le calcul sur ce poste.`;
}

/**
 * Why a calculation kept on this workstation may not become a platform file as it stands: a measure of an eye
 * that the file would leave out, its eye named, as the calculation window refuses it. Null when every one goes.
 */
export function storedCalculationProblem({ eyes }: Pick<LocalDocument, "eyes">): string | null {
  for (const side of SIDES) {
    const eye = eyeOf(eyes, side);
    const problem = eye && (unsentMeasureProblem(eye) ?? unsentKeratometryProblem(eye));
    if (problem) return `${side} : ${problem}`;
  }
  return null;
}

/** The file made from a calculation kept on this workstation, whose lenses go as they are. */
export function fileOfStoredCalculation(
  { eyes, sourceFileId }: LocalDocument,
  topoFileOf: (side: Side) => string,
  context: SendingContext,
): CalculationFile {
  const file = fileWithRefraction((side) => eyeOf(eyes, side), []);
  for (const side of SIDES) {
    const eye = eyeOf(eyes, side);
    if (!eye) continue;
    const hasTopography = eye.hasTopography === true;
    file.keratometry[side] = keratometryOf(eye);
    if (hasTopography) file.topoOrigin[side] = topoFileOf(side);
    if (!eye.lens?.model) continue;

    const { lens, error } = checkGivenLens(eye.lens, side, eye, context);
    if (!lens) {
      file.lines.push(`Lentille ${side} non envoyée : ${error}`);
      continue;
    }
    file.lenses[side] = lens;
    file.origins.push(originOf(side, file.topoOrigin[side] ?? sourceFileId, hasTopography, context));
  }
  return file;
}

export const sidesWithLens = ({ lenses }: CalculationFile): Side[] => SIDES.filter((side) => lenses[side]);
