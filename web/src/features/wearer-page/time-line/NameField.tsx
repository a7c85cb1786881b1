import { type KeyboardEvent, useRef, useState } from "react";
import { lengthProblem } from "@/domain/text";
import { LONGEST_FILE_NAME } from "@/domain/visits";
import { TextInput } from "@/ui/Field";
import styles from "./FamilyColumn.module.css";

/**
 * A file's name being typed. `onEnd` gets null when the renaming is given up. A longer name than the card
 * keeps stays whole with its count, and is not taken until it fits: the field stays open meanwhile.
 */
export function NameField({ initial, onEnd }: { initial: string; onEnd(name: string | null): void }) {
  const [name, setName] = useState(initial);
  const ended = useRef(false);
  const tooLong = lengthProblem(name.trim(), LONGEST_FILE_NAME);
  function end(answer: string | null) {
    if (answer !== null && tooLong) return;
    if (!ended.current) onEnd(answer);
    ended.current = true;
  }
  function endByKey(event: KeyboardEvent) {
    if (event.key !== "Enter" && event.key !== "Escape") return;
    event.preventDefault();
    end(event.key === "Enter" ? name : null);
  }
  return (
    <span className={styles.naming}>
      <TextInput
        autoFocus
        aria-label="Nom du dossier"
        aria-invalid={tooLong !== null || undefined}
        placeholder="Nom du dossier"
        value={name}
        onChange={setName}
        onFocus={(event) => event.target.select()}
        onKeyDown={endByKey}
        onBlur={() => end(name)}
      />
      {tooLong && (
        <small className={styles.refused} role="alert">
          {tooLong}
        </small>
      )}
    </span>
  );
}
