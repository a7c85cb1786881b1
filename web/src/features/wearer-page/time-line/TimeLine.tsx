import type { Ref } from "react";
import type { Visit } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { FileRibbon } from "./FileRibbon";
import styles from "./FileRibbon.module.css";

function noteOn(visit: Visit | undefined): string | null {
  if (visit?.followUpOf)
    return "Suivi Orvane : lentille et mesures. Le questionnaire du suivi reste sur le site.";
  if (!visit?.followUps) return null;
  return `Première lentille de ce dossier. La plus récente est dans le Suivi ${visit.followUps}.`;
}

export function TimeLine({ onSelect, ref }: { onSelect(fileId: string): void; ref: Ref<HTMLElement> }) {
  const { visits, currentFileId, filesLoading, wearerFiles } = useWearerSession();
  if (visits.length === 0 && !filesLoading) return null;
  return (
    <section ref={ref} aria-label="Frise des consultations">
      <FileRibbon onSelect={onSelect} />
      <p className={styles.notes}>
        <span>{noteOn(visits.find(({ id }) => id === currentFileId))}</span>
        {wearerFiles.files.length > 0 && (
          <span>Clic droit sur un dossier : créer un contrôle ou un renouvellement local.</span>
        )}
      </p>
    </section>
  );
}
