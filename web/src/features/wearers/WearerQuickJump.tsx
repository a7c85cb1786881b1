import { type KeyboardEvent, useEffect, useId, useRef, useState } from "react";
import { search_wearers } from "@/core/commands/wearers";
import { joinPresent } from "@/domain/text";
import {
  birthAndAge,
  elapsed_since,
  mainLens,
  searchProblem,
  type WearerSearchRow,
} from "@/domain/wearers/wearer";
import { cx } from "@/ui/cx";
import { SearchInput } from "@/ui/Field";
import { IS_APPLE } from "@/ui/keys";
import { useWearerDirectory } from "./useWearerDirectory";
import { WearerAvatar, WearerName, wornLensLabel } from "./WearerBits";
import styles from "./WearerQuickJump.module.css";

const TYPING_PAUSE_MS = 90;
const MOST_SHOWN = 7;
const SHORTCUT = IS_APPLE ? "⌘K" : "Ctrl K";

interface WearerQuickJumpProps {
  openWearerId: string;
  /** `parkedAt` and `now` are in milliseconds. */
  parked: readonly { id: string; parkedAt?: number | null }[];
  now: number;
  onOpenWearer: (wearer: WearerSearchRow) => void;
}

interface Matches {
  /** The text they were found for: until the next reply, the list shown is that of the text before. */
  query: string;
  wearers: WearerSearchRow[];
  active: number;
}

/** The other wearers that match, with the one that Enter would open. Null until a reply has come. */
function useMatches(query: string, openWearerId: string) {
  const [matches, setMatches] = useState<Matches | null>(null);
  useEffect(() => {
    if (query === "") return setMatches(null);
    let wanted = true;
    const timer = setTimeout(async () => {
      const reply = await search_wearers(query).catch(() => null);
      const others = reply?.success ? reply.wearers.filter(({ id }) => id !== openWearerId) : [];
      if (wanted) setMatches({ query, wearers: others.slice(0, MOST_SHOWN), active: 0 });
    }, TYPING_PAUSE_MS);
    return () => {
      wanted = false;
      clearTimeout(timer);
    };
  }, [query, openWearerId]);
  return [matches, (active: number) => setMatches((shown) => shown && { ...shown, active })] as const;
}

export function WearerQuickJump({ openWearerId, parked, now, onOpenWearer }: WearerQuickJumpProps) {
  const { currentLenses } = useWearerDirectory();
  const [text, setText] = useState("");
  const [focused, setFocused] = useState(false);
  const query = text.trim();
  const problem = searchProblem(query);
  const [matches, activate] = useMatches(problem ? "" : query, openWearerId);
  const box = useRef<HTMLInputElement>(null);
  const listId = useId();
  const shown = focused ? matches : null;
  // Enter pressed before the list answers the text typed: it picks from that list once it comes, not from the
  // list of the text before, whose first wearer may be someone else.
  const [enterFor, setEnterFor] = useState<string | null>(null);

  function pick(wearer: WearerSearchRow) {
    setText("");
    setEnterFor(null);
    box.current?.blur();
    onOpenWearer(wearer);
  }

  useEffect(() => {
    if (enterFor === null || !focused || matches?.query !== enterFor) return;
    setEnterFor(null);
    const first = matches.wearers.at(0);
    if (first) pick(first);
  });

  function handleKey(event: KeyboardEvent) {
    if (event.key === "Escape" && text === "") {
      event.preventDefault();
      box.current?.blur();
    }
    if (event.key === "Enter" && query !== "" && !problem && matches?.query !== query)
      return setEnterFor(query);
    if (!shown?.wearers.length) return;
    const { wearers, active } = shown;
    if (event.key === "Enter") pick(wearers[active]);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      activate((active + (event.key === "ArrowDown" ? 1 : -1) + wearers.length) % wearers.length);
    }
  }

  function sideNote(wearerId: string): string {
    const aside = parked.find(({ id }) => id === wearerId);
    if (aside) return joinPresent(["mis de côté", elapsed_since(aside.parkedAt, now)], ", ");
    const lens = mainLens(currentLenses[wearerId]);
    return lens ? wornLensLabel(lens, 2) : "";
  }

  return (
    <div className={styles.jump}>
      <SearchInput
        data-wearer-search
        ref={box}
        role="combobox"
        aria-expanded={shown !== null}
        aria-controls={listId}
        aria-activedescendant={shown?.wearers.length ? `${listId}-${shown.active}` : undefined}
        placeholder="Aller à un autre porteur"
        aria-invalid={problem !== null || undefined}
        hint={!focused && text === "" && SHORTCUT}
        value={text}
        onChange={(typed) => {
          setText(typed);
          setEnterFor(null);
        }}
        onKeyDown={handleKey}
        onFocus={() => setFocused(true)}
        onBlur={() => {
          setFocused(false);
          setEnterFor(null);
        }}
      />
      {focused && problem && (
        <p className={cx(styles.list, styles.refused)} role="alert">
          {problem}
        </p>
      )}
      {shown && (
        <div
          id={listId}
          role="listbox"
          aria-label="Porteurs trouvés"
          className={styles.list}
          onMouseDown={(event) => event.preventDefault()}
        >
          {shown.wearers.length === 0 && <p>Aucun porteur à ce nom.</p>}
          {shown.wearers.map((wearer, rank) => (
            <button
              key={wearer.id}
              id={`${listId}-${rank}`}
              type="button"
              role="option"
              tabIndex={-1}
              aria-selected={rank === shown.active}
              onMouseMove={() => activate(rank)}
              onClick={() => pick(wearer)}
            >
              <WearerAvatar wearer={wearer} lenses={currentLenses[wearer.id]} size={32} />
              <span className={styles.who}>
                <WearerName wearer={wearer} />
                <small>{birthAndAge(wearer.birthDate, ", ")}</small>
              </span>
              <small>{sideNote(wearer.id)}</small>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
