import { Pencil, Plus } from "lucide-react";
import { memo } from "react";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import { isLocalControl, isRenamable, type Visit, wearDuration } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import styles from "./ConsultationHead.module.css";
import { FileActions } from "./FileActions";
import { FOLLOWUP_PENDING, LIST_PENDING } from "./followup-items";

/**
 * The open consultation's title and actions. The title is there while the file loads, so nothing jumps.
 * An edit of the file's values leaves it be: only the actions that read them are drawn again. A file that the
 * wearer's list does not hold may be a follow-up, which keeps the name of its series: it is not renamed.
 */
export const ConsultationHead = memo(function ConsultationHead({
  visit,
  listed,
}: {
  visit: Visit;
  listed: boolean;
}) {
  const { fileOpen, editControl, setRenamingFileId } = useWearerSession();
  const isControl = isLocalControl(visit);
  const title = (
    <>
      <span className={styles.label}>{visit.label}</span>{" "}
      <span className={styles.date}>
        {formatDate(visit.createdAt, `${isControl ? "EEEE " : ""}${DATE_PATTERNS.long}`)}
      </span>
    </>
  );
  return (
    <div className={styles.head}>
      <h2>
        {isControl || (listed && isRenamable(visit)) ? (
          <button
            type="button"
            title={isControl ? "Modifier le titre, la date ou le motif du contrôle" : "Renommer ce dossier"}
            onClick={() => (isControl ? editControl(visit.id) : setRenamingFileId(visit.id))}
          >
            {title}
            <Pencil size={14} />
          </button>
        ) : (
          title
        )}
      </h2>
      {fileOpen && <FileActions />}
      {isControl && <ControlChips control={visit} />}
    </div>
  );
});

function ControlChips({ control: { id, motif, createdAt } }: { control: Visit }) {
  const {
    fittingDates,
    dossierOfFile,
    filesLoading,
    followupPending,
    editControl,
    editFittingDate,
    nextControl,
  } = useWearerSession();
  const fittedOn = fittingDates[dossierOfFile(id)];
  const duration = wearDuration(fittedOn, createdAt || new Date());
  const withoutDuration = fittedOn ? "Contrôle daté d'avant la pose" : "Date de pose à indiquer";
  return (
    <div className={styles.chips}>
      <button
        type="button"
        data-empty={!motif}
        title="Modifier le motif du contrôle"
        onClick={() => editControl(id)}
      >
        <small>Motif</small> <span className={styles.value}>{motif ?? "Ajouter un motif"}</span>
      </button>
      <button
        type="button"
        data-empty={!duration}
        title={
          fittedOn
            ? `Première pose le ${formatDate(fittedOn, DATE_PATTERNS.long)} : cliquer pour la modifier`
            : "Indiquer la date de première pose des lentilles"
        }
        onClick={() => editFittingDate(id)}
      >
        <small>Port</small>{" "}
        <span className={styles.value}>
          {duration ? `${duration} · pose le ${formatDate(fittedOn, "d MMM")}` : withoutDuration}
        </span>
      </button>
      <button
        type="button"
        className={styles.next}
        disabled={filesLoading || followupPending}
        title={
          filesLoading
            ? LIST_PENDING
            : followupPending
              ? FOLLOWUP_PENDING
              : "Nouveau contrôle de ce dossier, daté du jour, avec les mêmes lentilles"
        }
        onClick={() => nextControl(id)}
      >
        <Plus size={14} /> Nouveau contrôle
      </button>
    </div>
  );
}
