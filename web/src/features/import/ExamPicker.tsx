import { ChevronRight } from "lucide-react";
import { useState } from "react";
import { SIDES, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  type ExamPick,
  examsOf,
  isPicked,
  type NamedPerson,
  type Patient,
  personTokens,
  possiblePatients,
  searchPatients,
  takesOf,
} from "@/domain/topography";
import { SearchInput } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { ExamCard } from "./ExamCard";
import styles from "./ExamPicker.module.css";
import { birthText, examCount, examMoment, sessionTitle } from "./exam-texts";
import { type Picking, sidesOffered } from "./SidePicks";
import type { Previews } from "./usePreviews";

interface ExamPickerProps {
  patients: readonly Patient[];
  previews: Previews;
  /** Ids of the exams that may be chosen. */
  available: ReadonlySet<string>;
  selected: readonly ExamPick[];
  onChange(selected: ExamPick[]): void;
  /** Whose exams come first. */
  wearer: NamedPerson;
  sides?: readonly Side[];
  thumbnailSize?: number;
}

/** Other patients are listed this many at a time; the search reaches the rest. */
const OTHERS_SHOWN = 5;

/** Chooses one exam for each eye among those of the watched folders. */
export function ExamPicker({
  patients,
  previews,
  wearer,
  sides = SIDES,
  thumbnailSize = 84,
  ...choice
}: ExamPickerProps) {
  const [query, setQuery] = useState("");
  const [unfolded, setUnfolded] = useState<string | null>(null);
  const picking = { ...choice, sides };

  const offering = patients.filter((patient) =>
    examsOf(patient).some((exam) => sidesOffered(exam, picking).length > 0),
  );
  const own = possiblePatients(offering, wearer);
  const others = offering.filter((patient) => !own.includes(patient));
  const pickedOthers = others.filter((patient) =>
    examsOf(patient).some(({ group }) => isPicked(choice.selected, group)),
  );
  const found = searchPatients(others, query);
  // A patient whose exam is chosen stays in view, whatever is searched.
  const listed = others.filter(
    (patient) => pickedOthers.includes(patient) || found.slice(0, OTHERS_SHOWN).includes(patient),
  );
  const named = personTokens(wearer).length > 0;
  const exams = (patient: Patient) => <PatientExams {...{ patient, previews, picking, thumbnailSize }} />;

  return (
    <div className={styles.picker}>
      {own.map((patient) => (
        <section key={patient.key} className={styles.patient} aria-label={patient.displayName}>
          <h3>
            {patient.displayName} <span className={styles.detail}>{birthText(patient)}</span>
          </h3>
          {exams(patient)}
        </section>
      ))}
      {own.length === 0 && named && (
        <p className={styles.detail}>Aucune topographie à ce nom sur ce poste.</p>
      )}
      {named &&
        pickedOthers.map(({ key, tokens, displayName }) => (
          <Notice key={key} tone="warning">
            {tokens.length > 0
              ? `Topographie d'un autre patient (${displayName})`
              : "Topographie sans nom de patient"}{" "}
            : vérifiez qu'elle est bien celle de ce porteur.
          </Notice>
        ))}
      {others.length > 0 && (
        <SearchInput
          value={query}
          onChange={setQuery}
          placeholder={own.length > 0 ? "Chercher un autre patient" : "Chercher un patient"}
        />
      )}
      <ul className={styles.others}>
        {(own.length === 0 || query.trim() !== "" ? listed : pickedOthers).map((patient) => {
          const picked = pickedOthers.includes(patient);
          const open = picked || unfolded === patient.key;
          return (
            <li key={patient.key} className={styles.patient}>
              <button
                type="button"
                className={styles.other}
                aria-expanded={open}
                disabled={picked}
                onClick={() => setUnfolded(open ? null : patient.key)}
              >
                <ChevronRight size={15} />
                <b>{patient.displayName}</b>
                <span className={styles.detail}>
                  {joinPresent([
                    birthText(patient),
                    examCount(patient),
                    examMoment(patient.sessions[0].exams[0]),
                  ])}
                </span>
              </button>
              {open && exams(patient)}
            </li>
          );
        })}
      </ul>
      {query.trim() !== "" && found.length === 0 && <p className={styles.detail}>Aucun patient trouvé.</p>}
      {(own.length === 0 || query.trim() !== "") && found.length > OTHERS_SHOWN && (
        <p className={styles.detail}>Et {found.length - OTHERS_SHOWN} de plus : précisez la recherche.</p>
      )}
    </div>
  );
}

function PatientExams({
  patient,
  picking,
  ...card
}: {
  patient: Patient;
  previews: Previews;
  picking: Picking;
  thumbnailSize: number;
}) {
  return patient.sessions.map((session) => {
    const offered = session.exams.filter((exam) => sidesOffered(exam, picking).length > 0);
    if (offered.length === 0) return null;
    return (
      <div key={session.key} className={styles.session}>
        <p className={styles.detail}>{sessionTitle(session)}</p>
        {[...SIDES, null].flatMap((eye) =>
          takesOf(offered, eye).map((exam, rank, takes) => (
            <ExamCard
              key={exam.group.id}
              compact
              exam={exam}
              best={eye !== null && rank === 0 && takes.length > 1}
              picking={picking}
              {...card}
            />
          )),
        )}
      </div>
    );
  });
}
