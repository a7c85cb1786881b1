import { identityOf, type WearerCreationDraft } from "@/domain/intake";
import { TextInput } from "@/ui/Field";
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
  const incomplete = PARTS.some(({ key }) => draft[key] !== "") && identityOf(draft).birthDate === "";
  return (
    <fieldset className={styles.birth}>
      <legend>Date de naissance</legend>
      {PARTS.map(({ key, name, placeholder }) => (
        <TextInput
          key={key}
          aria-label={name}
          placeholder={placeholder}
          inputMode="numeric"
          value={draft[key]}
          onFocus={(event) => event.target.select()}
          onChange={(text) => {
            const digits = text.replace(/\D/g, "").slice(0, placeholder.length);
            onChange({ ...draft, [key]: digits });
            const next = document.activeElement?.nextElementSibling;
            if (digits.length === 2 && next instanceof HTMLInputElement) next.focus();
          }}
        />
      ))}
      {incomplete && <p>Incomplète : elle sera ignorée.</p>}
    </fieldset>
  );
}
