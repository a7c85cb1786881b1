import { Check, CircleAlert, FolderOpen, Maximize2, Star, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { reveal_topography } from "@/core/commands/scan";
import { errorText, succeeded } from "@/core/invoke";
import { countLabel } from "@/domain/text";
import { type Exam, examWarnings, hasForeignHeader } from "@/domain/topography";
import { Badge, SideTag } from "@/ui/Badge";
import { IconButton } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { Notice } from "@/ui/Notice";
import { useNotify } from "@/ui/Toasts";
import styles from "./ExamCard.module.css";
import { ExamThumbnail } from "./ExamThumbnail";
import { examMoment, firstFileName } from "./exam-texts";
import type { ImportResult } from "./import-state";
import { Keratometry } from "./Keratometry";
import { type Picking, SidePicks } from "./SidePicks";
import { TopographyViewer } from "./TopographyViewer";
import type { Previews } from "./usePreviews";

interface ExamCardProps {
  exam: Exam;
  previews: Previews;
  best?: boolean;
  result?: ImportResult;
  picking?: Picking;
  thumbnailSize?: number;
  /** For a dialog: the warnings are counted, and left to the viewer. */
  compact?: boolean;
}

export function ExamCard({
  exam,
  previews,
  best,
  result,
  picking,
  thumbnailSize = 168,
  compact,
}: ExamCardProps) {
  const notify = useNotify();
  const [enlarged, setEnlarged] = useState(false);
  const { group, state, eye } = exam;
  const warnings = examWarnings(exam);
  const pickedFor = picking?.selected.find((pick) => pick.group.id === group.id)?.eye;

  const reveal = () =>
    succeeded(reveal_topography(group.files[0])).catch((error) =>
      notify("error", "Affichage impossible", errorText(error)),
    );

  return (
    <article
      className={cx(styles.card, compact && styles.compact, pickedFor && styles.picked)}
      data-side={pickedFor}
    >
      <button
        type="button"
        className={styles.enlarge}
        aria-label="Agrandir"
        title="Agrandir"
        disabled={!state.preview}
        onClick={() => setEnlarged(true)}
      >
        <ExamThumbnail exam={exam} previews={previews} size={thumbnailSize} />
        {state.preview && <Maximize2 size={13} className={styles.corner} />}
      </button>
      <div className={styles.facts}>
        <div className={styles.title}>
          {eye ? <SideTag side={eye} /> : <Badge>Œil inconnu</Badge>}
          <b title={group.topographer_name}>{group.topographer_name}</b>
          {!compact && (
            <IconButton
              icon={FolderOpen}
              size="sm"
              label="Afficher dans le dossier"
              className={styles.reveal}
              onClick={reveal}
            />
          )}
        </div>
        <p className={styles.detail} title={firstFileName(exam)}>
          {examMoment(exam) || firstFileName(exam)}
        </p>
        <Keratometry exam={exam} />
        <div className={styles.actions}>
          {picking && <SidePicks exam={exam} picking={picking} />}
          {best && (
            <Badge tone="success" icon={Star}>
              Meilleure prise
            </Badge>
          )}
          {result?.success && (
            <Badge tone="success" icon={Check}>
              {result.message}
            </Badge>
          )}
          {compact && warnings.length > 0 && (
            <Badge tone="warning" icon={TriangleAlert} title={warnings.join("\n")}>
              {countLabel(warnings.length, "alerte")}
            </Badge>
          )}
        </div>
      </div>
      {!compact && <ExamProblems exam={exam} result={result} />}
      {enlarged && <TopographyViewer exam={exam} previews={previews} onClose={() => setEnlarged(false)} />}
    </article>
  );
}

function ExamProblems({ exam, result }: Pick<ExamCardProps, "exam" | "result">) {
  const { group, state } = exam;
  const foreignName = state.preview && hasForeignHeader(state.preview) && state.preview.patientName;
  return (
    <div className={styles.problems}>
      {result?.success === false && <Notice tone="error">Import échoué : {result.message}</Notice>}
      {!group.is_complete && (
        <Notice tone="warning" icon={CircleAlert}>
          <b>Export incomplet.</b> {group.validation_message}
        </Notice>
      )}
      {group.is_complete && state.status === "failed" && <Notice tone="neutral">{state.error}</Notice>}
      {examWarnings(exam).map((warning) => (
        <Notice key={warning} tone="warning">
          {warning}
        </Notice>
      ))}
      {foreignName && <Notice tone="neutral">Nom lu dans cet en-tête : {foreignName}</Notice>}
    </div>
  );
}
