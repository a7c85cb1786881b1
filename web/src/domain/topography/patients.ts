import { type Day, dayOf } from "@/domain/dates";
import { SIDES, type Side } from "@/domain/side";
import { foldForSearch, stripAccents } from "@/domain/text";
import { bestTakes } from "./best-take";
import {
  describeExam,
  type Exam,
  type ExamPick,
  examPatientName,
  firstFileOf,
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
  /** Whether its name was made of file names, which leave words out. */
  namedByFile: boolean;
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

/** Words that exports write in place of a name. */
const PLACEHOLDERS = new Set("PATIENT UNKNOWN INCONNU ANONYME".split(" "));

/** Words that file names add to a patient's name: the eye, the instrument, an eye's letter. */
const FILE_NAME_WORDS = new Set([
  ...SIDE_WORDS.OD,
  ...SIDE_WORDS.OG,
  ..."TMS TOMEY MEDMONT OCULUS PENTACAM KERATRON SCOUT ATLAS SIRIUS PHOENIX OPD SCAN KERATOGRAPH".split(" "),
  ..."EASYGRAPH ORBSCAN CA WAM VX VISIONIX CASIA REXXAM".split(" "),
]);

/** The letter that a name's particle elides before its word, as in D'Haÿ or L'Hôte: never an eye's letter. */
const ELISION = /(?<!\p{L})\p{L}['‘’ʼ`](?=\p{L})/gu;

/**
 * The words that identify a person, whatever their order, case and accents. A name read from the
 * export's patient fields is kept whole; one made of a file name loses the words the file name adds.
 * Both leave out an elided letter, so that D'Haÿ reads the same whichever way it was written.
 */
export const nameTokens = (name: string, fromFileName = false): string[] =>
  stripAccents(name)
    .replace(ELISION, "")
    .toUpperCase()
    .split(/\P{L}+/u)
    .filter((word) => word !== "" && !PLACEHOLDERS.has(word))
    .filter((word) => !fromFileName || !FILE_NAME_WORDS.has(word))
    .sort();

/** A wearer's name is compared with a name made of a file name as that file name would have written it. */
export const personTokens = ({ lastName, firstName }: NamedPerson, fromFileName = false): string[] =>
  nameTokens(`${lastName ?? ""} ${firstName ?? ""}`, fromFileName);

/** Instruments whose exports name the patient only in their file names. */
const NAMED_BY_FILE = new Set(["medmont", "keratron", "pentacam", "visionix"]);

/** Whether the exam's name was made of its file name, as a Sirius export that names nobody inside is. */
function namedByFile(group: ScannedGroup): boolean {
  const { topographer, patient_info } = group;
  if (NAMED_BY_FILE.has(topographer)) return true;
  if (topographer !== "phoenix" || !patient_info) return false;
  const [last, first, ...rest] = firstFileOf(group)
    .replace(/\.[^.]*$/, "")
    .split("_");
  return rest.length > 0 && last === patient_info.last_name && first === patient_info.first_name;
}

/** The words that identify the person an exam names. */
export const examTokens = (exam: Exam): string[] =>
  nameTokens(examPatientName(exam), namedByFile(exam.group));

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
  const byName = groupBy(exams, (exam) => examTokens(exam).join(" ") || `__${exam.group.id}`);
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
    namedByFile: exams.some(({ group }) => namedByFile(group)),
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
  const [byWholeName, byFileName] = [false, true].map((fromFileName) => {
    const byName = groupBy(wearers, (wearer) => personTokens(wearer, fromFileName).join(" "));
    byName.delete("");
    return byName;
  });
  return (patient: Patient): Wearer | null =>
    onlyOne(
      ((patient.namedByFile ? byFileName : byWholeName).get(patient.tokens.join(" ")) ?? []).filter(
        (wearer) => mayBeProposedFor(patient, wearer),
      ),
    );
}

/** The patients that a wearer may be: those of the same name whose birth date does not contradict. */
export function possiblePatients(patients: readonly Patient[], wearer: NamedPerson): Patient[] {
  return patients.filter((patient) => {
    const name = personTokens(wearer, patient.namedByFile).join(" ");
    return name !== "" && patient.tokens.join(" ") === name && birthsAgree(patient, wearer);
  });
}

/** Whether the person bears the patient's name itself, with no birth date to tell them apart. */
export const bearsNameOf = (patient: Patient, person: NamedPerson): boolean =>
  possiblePatients([patient], person).length > 0 && mayBeProposedFor(patient, person);

/** Whether an exam names this person, or names nobody until its preview is read. */
export function mayBelongTo(group: ScannedGroup, person: NamedPerson): boolean {
  const name = group.patient_info?.full_name.trim();
  const fromFileName = namedByFile(group);
  return !name || nameTokens(name, fromFileName).join(" ") === personTokens(person, fromFileName).join(" ");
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
