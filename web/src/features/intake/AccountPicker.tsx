import { useEffect, useState } from "react";
import { search_accounts } from "@/core/commands/directory";
import { succeeded } from "@/core/invoke";
import { useLoad } from "@/core/useLoad";
import type { AccountSummary } from "@/domain/intake";
import { charCount } from "@/domain/text";
import { Button } from "@/ui/Button";
import { Field, TextInput } from "@/ui/Field";
import styles from "./AccountPicker.module.css";

const SHORTEST_QUERY = 3;
/** The platform looks no further than this: a longer text would find nothing. */
const LONGEST_QUERY = 100;
const TYPING_PAUSE_MS = 400;

const nameOf = ({ name }: AccountSummary) => name || "Compte sans nom";

interface AccountPickerProps {
  value: AccountSummary | undefined;
  onChange(account: AccountSummary | undefined): void;
}

/** Where the maker's staff choose the client that a new wearer belongs to. */
export function AccountPicker({ value, onChange }: AccountPickerProps) {
  if (!value) return <AccountSearch onChoose={onChange} />;
  return (
    <div className={styles.chosen}>
      <p>
        <span className={styles.label}>Compte client</span>
        <b>{nameOf(value)}</b> · n° {value.number}
      </p>
      <Button size="sm" onClick={() => onChange(undefined)}>
        Changer
      </Button>
    </div>
  );
}

function AccountSearch({ onChoose }: { onChoose(account: AccountSummary): void }) {
  const [text, setText] = useState("");
  const query = text.trim();
  const [settled, setSettled] = useState("");
  useEffect(() => {
    const timer = setTimeout(() => setSettled(query), TYPING_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [query]);

  const tooLong = charCount(query) > LONGEST_QUERY && `${LONGEST_QUERY} caractères au plus`;
  const searched = charCount(query) >= SHORTEST_QUERY && !tooLong;
  const { value, error } = useLoad(searched && settled === query ? query : null, () =>
    succeeded(search_accounts(query)),
  );
  const waiting = searched && !value && "Recherche…";

  return (
    <div>
      <Field
        label="Compte client"
        error={tooLong || error}
        hint={value?.accounts.length === 0 ? "Aucun compte trouvé." : waiting}
      >
        <TextInput
          autoFocus
          autoComplete="off"
          placeholder="Numéro de compte, nom ou e-mail"
          value={text}
          onChange={setText}
        />
      </Field>
      <div className={styles.accounts}>
        {value?.accounts.map((account) => (
          <button key={account.href} type="button" onClick={() => onChoose(account)}>
            <b>{nameOf(account)}</b> <span>n° {account.number}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
