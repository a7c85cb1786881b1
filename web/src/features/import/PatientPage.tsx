import { ArrowLeft, Columns2, Download } from "lucide-react";
import { useState } from "react";
import { SIDE_LABELS, SIDES, type Side } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { bestTakes, type Exam, type ExamPick, type Patient, takesOf } from "@/domain/topography";
import { Button, IconButton } from "@/ui/Button";
import { useEscapeFallback } from "@/ui/escape";
import { Page, PageHeader, Section } from "@/ui/Page";
import { ExamCard } from "./ExamCard";
import { birthText, examCount, sessionTitle } from "./exam-texts";
import { useImportState } from "./import-state";
import { MatchedWearer } from "./MatchedWearer";
import styles from "./PatientPage.module.css";
import type { Picking } from "./SidePicks";
import { TakeComparison } from "./TakeComparison";

export type ImportPicks = (patient: Patient, picks: ExamPick[]) => void;

interface PatientPageProps {
  patient: Patient;
  importPicks?: ImportPicks;
  onClose(): void;
}

/** A patient's sessions. Until the fitter chooses otherwise, the best takes of the last one are the ones to import. */
export function PatientPage({ patient, importPicks, onClose }: PatientPageProps) {
  const { importable } = useImportState();
  const [chosen, setChosen] = useState<ExamPick[] | null>(null);
  const selected = (chosen ?? bestTakes(patient.sessions[0])).filter(({ group }) => importable.has(group.id));
  const picking = importPicks && { available: importable, sides: SIDES, selected, onChange: setChosen };
  useEscapeFallback(onClose);

  return (
    <Page>
      <div className={styles.header}>
        <IconButton icon={ArrowLeft} label="Tous les patients" onClick={onClose} autoFocus />
        <PageHeader
          title={patient.displayName}
          subtitle={
            <>
              {joinPresent([birthText(patient), examCount(patient)])}
              <MatchedWearer patient={patient} />
            </>
          }
          actions={
            importPicks && (
              <>
                <span className={styles.detail}>
                  {selected.length > 0 ? selected.map(({ eye }) => eye).join(" et ") : "Aucune prise choisie"}
                </span>
                <Button
                  variant="primary"
                  icon={Download}
                  disabled={selected.length === 0}
                  title={selected.length === 0 ? "Choisissez au moins une prise à importer" : undefined}
                  onClick={() => importPicks(patient, selected)}
                >
                  Importer
                </Button>
              </>
            )
          }
        />
      </div>
      {patient.sessions.map((session) => (
        <Section key={session.key} title={sessionTitle(session)} className={styles.session}>
          <div className={styles.eyes}>
            {session.exams.some(({ eye }) => eye) &&
              SIDES.map((side) => (
                <EyeTakes key={side} side={side} takes={takesOf(session.exams, side)} picking={picking} />
              ))}
            <Cards takes={takesOf(session.exams, null)} picking={picking} />
          </div>
        </Section>
      ))}
    </Page>
  );
}

interface TakesProps {
  /** The best first. */
  takes: readonly Exam[];
  picking?: Picking;
}

function EyeTakes({ side, takes, picking }: TakesProps & { side: Side }) {
  const { previews } = useImportState();
  const [comparing, setComparing] = useState(false);
  return (
    <section className={styles.eye} aria-label={SIDE_LABELS[side]}>
      <div className={styles.eyeHeader} data-side={side}>
        <h3>{SIDE_LABELS[side]}</h3>
        {takes.length > 1 && (
          <Button variant="text" size="sm" icon={Columns2} onClick={() => setComparing(true)}>
            Comparer les {countLabel(takes.length, "prise")}
          </Button>
        )}
      </div>
      <Cards takes={takes} picking={picking} />
      {takes.length === 0 && <p className={styles.absent}>Pas d'examen de cet œil</p>}
      {comparing && (
        <TakeComparison {...{ side, takes, previews, picking }} onClose={() => setComparing(false)} />
      )}
    </section>
  );
}

function Cards({ takes, picking }: TakesProps) {
  const { previews, uploadResults } = useImportState();
  return takes.map((exam, rank) => (
    <ExamCard
      key={exam.group.id}
      {...{ exam, previews, picking }}
      best={rank === 0 && takes.length > 1 && exam.eye !== null && exam.group.is_complete}
      result={uploadResults.get(exam.group.id)}
    />
  ));
}
