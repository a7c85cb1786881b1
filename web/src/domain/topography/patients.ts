import { type Day, dayOf } from "@/domain/dates";
import { SIDES, type Side } from "@/domain/side";
import { foldForSearch, stripAccents } from "@/domain/text";
import { bestTakes } from "./best-take";
import {
  describeExam,
  type Exam,
  type ExamPick,
  examPatientName,
  newestFirst,
  type PreviewState,
  type ScannedGroup,
  SIDE_WORDS,
} from "./exams";

/** The exams of one local day, newest first. `day` is null for those whose date is not known. */
export interface ExamSession {
  /** Stays the same when previews bring the date. */
  key: string;
  day: Day | null;
  exams: Exam[];
}

export interface Patient {
  /** Starts with "__" for an exam that names nobody: each is a patient of its own. */
  key: string;
  displayName: string;
  tokens: string[];
  birthDate: Day | null;
  /** Without a birth date: those that other exams of the same name carry. Such exams may be anyone's of them. */
  namesakeBirthDates: Day[];
  /** Newest first, never empty. */
  sessions: ExamSession[];
}

export interface NamedPerson {
  lastName?: string | null;
  firstName?: string | null;
  birthDate?: string | null;
}

const STOP_WORDS = new Set([
  ...SIDE_WORDS.OD,
  ...SIDE_WORDS.OG,
  ..."PATIENT UNKNOWN INCONNU ANONYME".split(" "),
  ..."TMS TOMEY MEDMONT OCULUS PENTACAM KERATRON SCOUT ATLAS SIRIUS PHOENIX OPD SCAN KERATOGRAPH".split(" "),
  ..."EASYGRAPH ORBSCAN CA WAM VX VISIONIX CASIA REXXAM".split(" "),
]);

/** The words that identify a person, whatever their order, case and accents. */
export const nameTokens = (name: string): string[] =>
  stripAccents(name)
    .toUpperCase()
    .split(/\P{L}+/u)
    .filter((word) => word.length >= 2 && !STOP_WORDS.has(word))
    .sort();

export const personTokens = ({ lastName, firstName }: NamedPerson): string[] =>
  nameTokens(`${lastName ?? ""} ${firstName ?? ""}`);

const birthDay = (text: string | null | undefined): Day | null => text?.slice(0, 10) || null;

function groupBy<Key, Item>(items: readonly Item[], keyOf: (item: Item) => Key): Map<Key, Item[]> {
  const groups = new Map<Key, Item[]>();
  for (const item of items) {
    const key = keyOf(item);
    const group = groups.get(key);
    if (group) group.push(item);
    else groups.set(key, [item]);
  }
  return groups;
}

/** The patients of scanned exams, the one seen last first. Works while previews are pending. */
export function groupPatients(
  groups: readonly ScannedGroup[],
  previews: { stateOf: (group: ScannedGroup) => PreviewState },
): Patient[] {
  const exams = groups.map((group) => describeExam(group, previews.stateOf(group))).sort(newestFirst);
  const byName = groupBy(
    exams,
    (exam) => nameTokens(examPatientName(exam)).join(" ") || `__${exam.group.id}`,
  );
  return [...byName]
    .flatMap(([name, namesakes]) => {
      // An exam without a birth date stays apart: it may be of any namesake, or of someone else.
      const byBirth = groupBy(namesakes, ({ group }) => birthDay(group.patient_info?.birth_date));
      const known = [...byBirth.keys()].filter((day) => day !== null);
      return [...byBirth].map(([birthDate, own]) => toPatient(name, birthDate, birthDate ? [] : known, own));
    })
    .sort((a, b) => newestFirst(a.sessions[0].exams[0], b.sessions[0].exams[0]));
}

function toPatient(name: string, birthDate: Day | null, namesakeBirthDates: Day[], exams: Exam[]): Patient {
  const tokens = name.startsWith("__") ? [] : name.split(" ");
  const bestNamed = exams.find(({ group }) => group.patient_info?.full_name.trim()) ?? exams[0];
  return {
    key: `${name}|${birthDate ?? ""}`,
    displayName: tokens.length > 0 ? examPatientName(bestNamed) : "Patient non identifié",
    tokens,
    birthDate,
    namesakeBirthDates,
    sessions: [...groupBy(exams, ({ date }) => date && dayOf(date))].map(([day, exams]) => ({
      key: exams.map(({ group }) => group.id).sort()[0],
      day,
      exams,
    })),
  };
}

export const examsOf = ({ sessions }: Patient): Exam[] => sessions.flatMap(({ exams }) => exams);

export const birthsAgree = (patient: Patient, person: NamedPerson) =>
  !patient.birthDate || !person.birthDate || patient.birthDate === birthDay(person.birthDate);

/**
 * Whether the patient's exams may be chosen for this person without being asked: exams without a birth
 * date whose name dated exams also carry only for a person born on none of those dates.
 */
export const mayBeProposedFor = (patient: Patient, person: NamedPerson): boolean => {
  if (!birthsAgree(patient, person)) return false;
  if (patient.birthDate || patient.namesakeBirthDates.length === 0) return true;
  const born = birthDay(person.birthDate);
  return born !== null && !patient.namesakeBirthDates.includes(born);
};

const onlyOne = <T>(candidates: readonly T[]): T | null => (candidates.length === 1 ? candidates[0] : null);

/** Finds the wearer that a patient is: the only one with that name who may be proposed the exams. */
export function wearerMatcher<Wearer extends NamedPerson>(wearers: readonly Wearer[]) {
  const byName = groupBy(wearers, (wearer) => personTokens(wearer).join(" "));
  byName.delete("");
  return (patient: Patient): Wearer | null =>
    onlyOne(
      (byName.get(patient.tokens.join(" ")) ?? []).filter((wearer) => mayBeProposedFor(patient, wearer)),
    );
}

/** The patients that a wearer may be: those of the same name whose birth date does not contradict. */
export function possiblePatients(patients: readonly Patient[], wearer: NamedPerson): Patient[] {
  const name = personTokens(wearer).join(" ");
  return patients.filter(
    (patient) => name !== "" && patient.tokens.join(" ") === name && birthsAgree(patient, wearer),
  );
}

/** Whether an exam names this person, or names nobody until its preview is read. */
export function mayBelongTo({ patient_info }: ScannedGroup, person: NamedPerson): boolean {
  const name = patient_info?.full_name.trim();
  return !name || nameTokens(name).join(" ") === personTokens(person).join(" ");
}

/** The wearer's patient; null when there is none, or namesakes that nothing tells apart. */
export function patientOfWearer(patients: readonly Patient[], wearer: NamedPerson): Patient | null {
  const possible = possiblePatients(patients, wearer);
  const bornThatDay = possible.find(({ birthDate }) => birthDate && birthDate === birthDay(wearer.birthDate));
  const only = bornThatDay ?? onlyOne(possible);
  return only && mayBeProposedFor(only, wearer) ? only : null;
}

/** The best takes of the wearer's newest session, among the available exams and the given sides. */
export function proposePicks(
  patients: readonly Patient[],
  wearer: NamedPerson,
  available: ReadonlySet<string>,
  sides: readonly Side[] = SIDES,
): ExamPick[] {
  const patient = patientOfWearer(patients, wearer);
  const picks = patient ? bestTakes(patient.sessions[0]) : [];
  return picks.filter(({ group, eye }) => available.has(group.id) && sides.includes(eye));
}

/** The patients whose name or instruments hold every word of the query. */
export function searchPatients(patients: readonly Patient[], query: string): Patient[] {
  const words = foldForSearch(query).split(/\s+/);
  return patients.filter((patient) => {
    const text = foldForSearch([patient.displayName, ...instrumentsOf(patient)].join(" "));
    return words.every((word) => text.includes(word));
  });
}

/** Without the exam number that some instruments add to their name. */
export const instrumentsOf = (patient: Patient): string[] => [
  ...new Set(examsOf(patient).map(({ group }) => group.topographer_name.replace(/ \(.*\)$/, ""))),
];
