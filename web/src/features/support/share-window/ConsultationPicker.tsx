import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import { type Consultation, count_package, isRoot, type ShareScope } from "@/domain/support";
import { countLabel, joinPresent } from "@/domain/text";
import { visitDateTexts } from "@/domain/visits";
import { Checkbox } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Section } from "@/ui/Page";
import { Loading } from "@/ui/Progress";
import { Segmented } from "@/ui/Segmented";
import styles from "./ShareDialog.module.css";
import type { Consultations } from "./useConsultations";

function contentsOf(consultation: Consultation): string {
  const { topographies, photos, videos, documents } = count_package([consultation]);
  const contents = joinPresent([
    topographies > 0 && "topographie",
    photos > 0 && countLabel(photos, "photo"),
    videos > 0 && countLabel(videos, "vidéo"),
    documents > 0 && countLabel(documents, "document"),
  ]);
  return contents || (consultation.kind === "order" ? "bon de commande" : "mesures et lentilles");
}

interface ConsultationPickerProps {
  consultations: Consultations;
  onScope(scope: ShareScope): void;
}

export function ConsultationPicker({ consultations, onScope }: ConsultationPickerProps) {
  const { scope, root, listed, selected, unreadable, familyCount, hasHistory, reading, select } =
    consultations;
  const shortDates = visitDateTexts(listed.map(({ item }) => item));

  function circumstancesOf(consultation: Consultation): string {
    const { item, rootId, dossier, wear } = consultation;
    const date =
      scope === "history" ? formatDate(item.createdAt, DATE_PATTERNS.short) : shortDates.get(item.id);
    return joinPresent([date, rootId !== root?.rootId && !isRoot(consultation) && dossier, wear, item.motif]);
  }

  return (
    <Section title="À partager" className={styles.section}>
      <Segmented
        label="Étendue du partage"
        value={scope}
        disabled={Boolean(reading)}
        onChange={onScope}
        options={[
          { value: "dossier", label: "Ce dossier" },
          {
            value: "history",
            label: joinPresent(["Tout l'historique", familyCount > 1 && `${familyCount} dossiers`]),
            disabled: !hasHistory,
            title: hasHistory
              ? "Tous les dossiers, contrôles et commandes de ce porteur"
              : "Ce porteur n'a que ce dossier",
          },
        ]}
      />
      {reading && <Loading label={reading} />}
      {unreadable.length > 0 && (
        <Notice tone="warning">Non lu, donc pas joint : {unreadable.join(", ")}.</Notice>
      )}
      {listed.map((consultation) => (
        <Checkbox
          key={consultation.item.id}
          className={styles.option}
          checked={selected.includes(consultation)}
          onChange={(checked) => select(consultation.item.id, checked)}
        >
          {consultation.item.label} <span className={styles.aside}>{circumstancesOf(consultation)}</span>
          <small>{contentsOf(consultation)}</small>
        </Checkbox>
      ))}
    </Section>
  );
}
