import { ChevronDown, ChevronLeft, ChevronRight } from "lucide-react";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import { joinPresent } from "@/domain/text";
import type { Visit } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { Button, IconButton } from "@/ui/Button";
import { ConsultMenu } from "./ConsultMenu";
import styles from "./ConsultSwitch.module.css";

const STEPS = {
  previous: {
    icon: ChevronLeft,
    label: "Consultation précédente",
    none: "Pas de consultation plus ancienne",
  },
  next: { icon: ChevronRight, label: "Consultation suivante", none: "Pas de consultation plus récente" },
};

/** The previous consultation, the menu of all of them, and the next one. */
export function ConsultSwitch({ onSelect }: { onSelect(fileId: string): void }) {
  const { families, visits, visitDates, fittingDates, currentFileId } = useWearerSession();
  if (visits.length === 0) return null;
  const place = visits.findIndex(({ id }) => id === currentFileId);
  const current: Visit | undefined = visits[place];

  function summaryOf({ id, label, local, followUpOf, createdAt }: Visit): string {
    const date = local || followUpOf ? visitDates.get(id) : formatDate(createdAt, DATE_PATTERNS.short);
    return joinPresent([label, date], " du ");
  }
  const step = ({ icon, label, none }: typeof STEPS.next, visit: Visit | undefined) => (
    <IconButton
      icon={icon}
      size="sm"
      label={label}
      title={visit ? `${label} : ${summaryOf(visit)}` : none}
      disabled={!visit}
      onClick={() => visit && onSelect(visit.id)}
    />
  );

  return (
    <div className={styles.switch}>
      {step(STEPS.previous, current && visits[place - 1])}
      <ConsultMenu
        {...{ families, visitDates, fittingDates }}
        selectedId={currentFileId}
        onPick={(id) => id !== currentFileId && onSelect(id)}
      >
        <Button variant="ghost" size="sm" className={styles.trigger} title="Changer de consultation">
          <b className={styles.label}>{current?.label ?? "Consultation"}</b>{" "}
          {current && visitDates.get(current.id)}
          <ChevronDown size={14} />
        </Button>
      </ConsultMenu>
      {step(STEPS.next, current && visits[place + 1])}
    </div>
  );
}
