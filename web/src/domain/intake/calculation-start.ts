import {
  type MeasuresDraft,
  type NewCalcDraft,
  parse_refraction_inputs,
  refractionFormOf,
  refractionNumbers,
} from "../calculation";
import {
  catalogue_entry,
  changedKeratometry,
  type FitterPreferences,
  family_of_type,
  hasKeratometry,
  keratometryOf,
  keratometryOfEye,
  keratometrySubset,
  measuresFromTopography,
  type PlatformKeratometry,
} from "../lens";
import { bySide, type PerSide, SIDES, type Side } from "../side";
import { foldLetters, joinPresent } from "../text";
import {
  bearsNameOf,
  type Exam,
  type ExamPick,
  examsOf,
  mayBeProposedFor,
  type Patient,
  proposePicks,
  type Topography,
  type TopographyPreview,
} from "../topography";
import { type CalcEye, type EyeRecord, eyeOf, type FileBySide, orthoKSides } from "../visits";
import type { Wearer } from "../wearers/wearer";
import { refractionFormAt } from "./new-wearer";

/**
 * The exams that a wearer's new calculation starts with, at most one an eye: the best takes of their last
 * session, or else the newest exams whose name has the same letters ("DHAY" for "D'Haÿ").
 */
export function examsForWearer(
  patients: readonly Patient[],
  wearer: Wearer,
  available: ReadonlySet<string>,
): ExamPick[] {
  const best = proposePicks(patients, wearer, available);
  if (best.length > 0) return best;

  const isTheirs = ({ group: { id, patient_info: named } }: Exam) =>
    available.has(id) &&
    foldLetters(named?.last_name ?? "") === foldLetters(wearer.lastName) &&
    foldLetters(named?.first_name ?? "") === foldLetters(wearer.firstName);
  const candidates = patients
    .filter((patient) => patient.tokens.length > 0 && mayBeProposedFor(patient, wearer))
    .map((patient) => examsOf(patient).filter(isTheirs))
    .filter((exams) => exams.length > 0);
  if (candidates.length !== 1) return [];
  return SIDES.flatMap((eye) => {
    const exam = candidates[0].find((exam) => exam.eye === eye);
    return exam ? { group: exam.group, eye } : [];
  });
}

/**
 * The patient of exams that `examsForWearer` proposed by the letters of the wearer's name alone, and not by
 * the name itself ("DHAY" for "D'Haÿ"); null when none were, or the name itself is borne.
 */
export function patientByLetters(
  patients: readonly Patient[],
  wearer: Wearer,
  picks: readonly ExamPick[],
): Patient | null {
  const patient =
    picks[0] && patients.find((each) => examsOf(each).some(({ group }) => group === picks[0].group));
  return patient && !bearsNameOf(patient, wearer) ? patient : null;
}

/** The wearer's file that is on screen. */
export interface SourceFile {
  fileId: string;
  label: string | null;
  eyes: readonly EyeRecord[];
  /** For each side, the file that holds the topography of its eye. */
  topoSources?: FileBySide;
  /** The label of the file whose cornea the keratometry is, when it is not this one's. */
  corneaLabel?: string | null;
}

export function newCalcDraft(
  wearer: Wearer,
  selectedTopos: ExamPick[],
  source: SourceFile | null,
): NewCalcDraft {
  const eyes = bySide((side) => eyeOf(source?.eyes, side));
  return {
    wearerId: wearer.id,
    lastName: wearer.lastName,
    firstName: wearer.firstName,
    birthDate: wearer.birthDate,
    selectedTopos,
    od: refractionFormOf(eyes.OD),
    og: refractionFormOf(eyes.OG),
    kerato: bySide((side) => keratometryOfEye(eyes[side])),
    source: source && {
      fileId: source.fileId,
      label: source.label ?? "dossier ouvert",
      ...(source.corneaLabel !== undefined && { corneaLabel: source.corneaLabel ?? "premier dossier" }),
    },
  };
}

/** The measures of the forms, to take the place of a source file's. */
export const typedMeasures = (draft: MeasuresDraft) =>
  bySide((side) => ({
    ...refractionNumbers(refractionFormAt(draft, side)),
    ...keratometrySubset(draft.kerato[side]),
  }));

/** The forms' keratometry of a side is still the one that the file's eye filled them with. */
function isFiled(draft: MeasuresDraft, source: SourceFile | null, side: Side): boolean {
  const eye = source && eyeOf(source.eyes, side);
  if (!eye || !hasKeratometry(draft.kerato[side])) return false;
  return changedKeratometry(keratometryOf(keratometryOfEye(eye)), keratometryOf(draft.kerato[side])) === null;
}

function sourceLabelOf(
  withExams: boolean,
  typedSides: readonly Side[],
  filedSides: readonly Side[],
  fileLabel: string,
): string {
  const typed = typedSides.length > 0 && `kératométrie saisie (${typedSides.join(", ")})`;
  const filed = filedSides.length > 0 && `kératométrie du ${fileLabel} (${filedSides.join(", ")})`;
  if (withExams) return joinPresent(["Topographies lues sur ce poste", typed, filed], ", ");
  if (!filed) return typed ? "Kératométrie saisie" : "Sans topographie : kératométrie à saisir";
  const both = joinPresent([typed, filed], ", ");
  return both.charAt(0).toUpperCase() + both.slice(1);
}

/**
 * An exam of an eye that the file on screen fits with an ortho-K lens was taken, in all likelihood, on the cornea
 * that the lens has moulded: a lens computed on it is not this eye's. A follow-up takes the cornea of its series'
 * first file for that reason; a new file has no earlier cornea to take, so the fitter is told.
 */
export const MOULDED_CORNEA_NOTICE =
  "Œil porteur d'ortho-K : cette topographie mesure la cornée modelée par la lentille, pas celle d'avant le traitement. La lentille calculée dessus ne serait pas celle de l'œil : importez-la plutôt dans un contrôle du dossier ortho-K.";

/**
 * Where the calculation window starts. `previews` are the full previews of the draft's exams; `fittedEyes`
 * are those of the wearer's open file, whose lenses tell which family to calculate; `source` is the file
 * whose measures filled the draft's forms. A side without an exam whose keratometry is still that file's
 * takes it from that file, with its topography: the new file's note and its upload say so.
 */
export function startFromExams(
  draft: MeasuresDraft,
  previews: PerSide<TopographyPreview>,
  fittedEyes: readonly EyeRecord[],
  preferences: FitterPreferences,
  source: SourceFile | null = null,
) {
  const withExams = draft.selectedTopos.length > 0;
  const keyed = SIDES.filter((side) => !previews[side] && hasKeratometry(draft.kerato[side]));
  const filedSides = keyed.filter((side) => isFiled(draft, source, side));
  const typedSides = keyed.filter((side) => !filedSides.includes(side));

  function startOf(side: Side): CalcEye {
    const refraction = parse_refraction_inputs(refractionFormAt(draft, side));
    const measures = {
      ...measuresFromTopography(previews[side], refraction, preferences.favorMyopiaControl),
      ...(previews[side] ? null : keratometrySubset(draft.kerato[side])),
    };
    const calculated = previews[side] || !withExams || keyed.includes(side);
    const lens = calculated ? eyeOf(fittedEyes, side)?.lens : null;
    const family = catalogue_entry(lens?.model)?.family ?? family_of_type(lens?.type);
    return { measures, model: null, family, auto: family !== null };
  }

  const topos: PerSide<Topography> = {};
  const topoKerato: PerSide<PlatformKeratometry> = {};
  for (const side of SIDES) {
    if (!previews[side]) continue;
    const { points, ringNumber, meridianNumber } = previews[side];
    topos[side] = { points, ringNumber, meridianNumber };
    topoKerato[side] = keratometryOf(measuresFromTopography(previews[side], null));
  }

  const filedEyes = filedSides.flatMap((side) => eyeOf(source?.eyes, side) ?? []);
  const topoSources: FileBySide = {};
  for (const { side, hasTopography } of filedEyes) {
    const holder = source?.topoSources?.[side];
    if (hasTopography && holder) topoSources[side] = holder;
  }
  const underOrthoK = orthoKSides(fittedEyes).filter((side) => previews[side]);
  return {
    editId: null,
    notices: Object.fromEntries(underOrthoK.map((side) => [side, MOULDED_CORNEA_NOTICE])) as PerSide<string>,
    sourceFileId: source && filedSides.length > 0 ? source.fileId : null,
    sourceLabel: sourceLabelOf(
      withExams,
      typedSides,
      filedSides,
      source?.corneaLabel ?? source?.label ?? "dossier ouvert",
    ),
    topoSources,
    topos,
    // An eye's topography goes with its keratometry only where the file that holds it is known.
    baseEyes: filedEyes.map((eye) => ({ ...eye, hasTopography: topoSources[eye.side] !== undefined })),
    initial: bySide(startOf),
    biometry: preferences.solanceProgressiveBiometry,
    send: { topos: draft.selectedTopos, topoKerato },
  };
}
