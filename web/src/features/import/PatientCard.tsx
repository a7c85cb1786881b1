import { Check, TriangleAlert } from "lucide-react";
import { formatDate } from "@/domain/dates";
import { SIDES } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { type Exam, examWarnings, instrumentsOf, type Patient, takesOf } from "@/domain/topography";
import { Badge, SideTag } from "@/ui/Badge";
import { ExamThumbnail } from "./ExamThumbnail";
import { birthText, examCount, firstFileName } from "./exam-texts";
import type { ImportState } from "./import-state";
import { Keratometry } from "./Keratometry";
import { MatchedWearer } from "./MatchedWearer";
import styles from "./PatientCard.module.css";
import { useInView } from "./useInView";

const THUMBNAIL_SIZE = 104;

interface PatientCardProps extends Pick<ImportState, "previews" | "uploadResults"> {
  patient: Patient;
  onOpen(): void;
}

/** A patient of the list, with the best take of each eye at the last session. */
export function PatientCard({ patient, previews, uploadResults, onOpen }: PatientCardProps) {
  const { ref, seen } = useInView<HTMLLIElement>();
  const [{ day, exams }] = patient.sessions;
  // An exam whose eye is unknown takes the place of an eye that has none.
  const unplaced = takesOf(exams, null);
  const shown = SIDES.map((side) => takesOf(exams, side).at(0) ?? unplaced.shift());
  const takes = shown.filter((exam) => exam !== undefined);

  return (
    <li ref={ref} className={styles.item}>
      <button type="button" className={styles.card} onClick={onOpen}>
        <span className={styles.line}>
          <b className={styles.name}>{patient.displayName}</b>
          <span className={styles.detail}>{formatDate(day)}</span>
        </span>
        <span className={styles.line}>
          <span className={styles.origin}>
            {patient.tokens.length > 0 ? birthText(patient) : firstFileName(exams[0])}
          </span>
          {seen && <MatchedWearer patient={patient} />}
        </span>
        <span className={styles.eyes}>
          {seen &&
            SIDES.map((side, at) => {
              const exam = shown[at];
              if (!exam && takes.some(({ eye }) => eye === null)) return null;
              return (
                <span key={side} className={styles.eye}>
                  {exam ? (
                    <ExamThumbnail exam={exam} previews={previews} size={THUMBNAIL_SIZE} />
                  ) : (
                    <span className={styles.absent}>Pas d'examen</span>
                  )}
                  <span className={styles.tag}>
                    {exam?.eye === null ? <Badge>Œil inconnu</Badge> : <SideTag side={side} />}
                  </span>
                  {exam && <Keratometry exam={exam} />}
                </span>
              );
            })}
        </span>
        <span className={styles.line}>
          <span className={styles.origin}>
            {joinPresent([examCount(patient), ...instrumentsOf(patient)])}
          </span>
          <Status takes={takes} uploadResults={uploadResults} />
        </span>
      </button>
    </li>
  );
}

function Status({ takes, uploadResults }: { takes: Exam[] } & Pick<ImportState, "uploadResults">) {
  if (takes.every(({ group }) => uploadResults.get(group.id)?.success)) {
    return (
      <Badge tone="success" icon={Check}>
        Importé
      </Badge>
    );
  }
  const incomplete = takes.some(({ group }) => !group.is_complete);
  if (!incomplete && takes.every((exam) => examWarnings(exam).length === 0)) return null;
  return (
    <Badge tone="warning" icon={TriangleAlert}>
      {incomplete ? "Incomplet" : "À vérifier"}
    </Badge>
  );
}
