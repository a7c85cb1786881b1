import {
  birthDateOf,
  INCOMPLETE_BIRTH_DATE,
  pastedBirthParts,
  type WearerCreationDraft,
} from "@/domain/intake";
import { TextInput } from "@/ui/Field";
import { useReportProblem } from "@/ui/field-problems";
import styles from "./BirthDateInput.module.css";

const PARTS = [
  { key: "birthDay", name: "Jour", placeholder: "JJ" },
  { key: "birthMonth", name: "Mois", placeholder: "MM" },
  { key: "birthYear", name: "Année", placeholder: "AAAA" },
] as const;

interface BirthDateInputProps {
  draft: WearerCreationDraft;
  onChange(draft: WearerCreationDraft): void;
}

/** Day, month and year, typed in one go: a full field hands the focus to the next. */
export function BirthDateInput({ draft, onChange }: BirthDateInputProps) {
  const { problem } = birthDateOf(draft);
  useReportProblem(problem);
  // A date on its way is not yet wrong: it is told once the fields are left.
  const waiting = problem === INCOMPLETE_BIRTH_DATE;
  return (
    <fieldset className={styles.birth}>
      <legend>Date de naissance</legend>
      {PARTS.map(({ key, name, placeholder }, part) => (
        <TextInput
          key={key}
          aria-label={name}
          placeholder={placeholder}
          inputMode="numeric"
          value={draft[key]}
          aria-invalid={(problem !== null && !waiting) || undefined}
          onFocus={(event) => event.target.select()}
          onPaste={(event) => {
            const parts = pastedBirthParts(event.clipboardData.getData("text"), part, draft);
            if (parts === null) return;
            event.preventDefault();
            onChange({ ...draft, ...parts });
          }}
          onChange={(text) => {
            const digits = text.replace(/\D/g, "").slice(0, placeholder.length);
            onChange({ ...draft, [key]: digits });
            const next = document.activeElement?.nextElementSibling;
            if (digits.length === 2 && next instanceof HTMLInputElement) next.focus();
          }}
        />
      ))}
      {problem && <p className={waiting ? styles.waiting : undefined}>{problem}</p>}
    </fieldset>
  );
}
