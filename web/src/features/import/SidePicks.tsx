import { Check } from "lucide-react";
import type { Side } from "@/domain/side";
import { type Exam, type ExamPick, isPicked, togglePick } from "@/domain/topography";
import { examOrigin } from "./exam-texts";
import styles from "./SidePicks.module.css";

/** A choice of exams in progress: one for each eye at most. */
export interface Picking {
  /** Ids of the exams that may be chosen. */
  available: ReadonlySet<string>;
  sides: readonly Side[];
  selected: readonly ExamPick[];
  onChange(selected: ExamPick[]): void;
}

export const sidesOffered = (
  { group, eye }: Exam,
  { available, sides }: Pick<Picking, "available" | "sides">,
) => (available.has(group.id) ? sides.filter((side) => eye === null || eye === side) : []);

/** Chooses an exam for its eye, or for either when the export does not tell. */
export function SidePicks({ exam, picking }: { exam: Exam; picking: Picking }) {
  return sidesOffered(exam, picking).map((eye) => {
    const picked = isPicked(picking.selected, exam.group, eye);
    const word = picked ? "Choisie" : "Choisir";
    return (
      <button
        key={eye}
        type="button"
        className={styles.pick}
        data-side={eye}
        aria-pressed={picked}
        aria-label={`${word} pour ${eye} : ${examOrigin(exam)}`}
        onClick={() => picking.onChange(togglePick(picking.selected, { group: exam.group, eye }))}
      >
        <span className={styles.box}>{picked && <Check size={11} strokeWidth={3.5} />}</span>
        {exam.eye ? word : eye}
      </button>
    );
  });
}
