import { FloatingPortal, flip, offset, shift, size, useFloating } from "@floating-ui/react";
import { ChevronDown } from "lucide-react";
import { type KeyboardEvent, useEffect, useId, useRef, useState } from "react";
import { useLatest } from "@/core/useLatest";
import {
  type CatalogueEntry,
  family_badge,
  model_label,
  model_picture,
  PARAM,
  parameter_groups,
  parameter_label,
} from "@/domain/lens";
import { clamp } from "@/domain/numbers";
import { foldForSearch } from "@/domain/text";
import { useEscapeLayer } from "@/ui/escape";
import { SearchInput } from "@/ui/Field";
import { LensPicture } from "@/views/lens-picture";
import styles from "./ModelPicker.module.css";

interface ModelPickerProps {
  value: string | null;
  choices: readonly CatalogueEntry[];
  placeholder: string;
  label: string;
  onChange(model: string): void;
}

const SEARCH_FROM = 13;
const COLUMNS = 2;
const MIN_WIDTH = 560;
/** The panel opens below when this much of it fits there. */
const USEFUL_HEIGHT = 300;
const MARGIN = { padding: 12 };

const MOVES: Record<string, number | undefined> = {
  ArrowDown: COLUMNS,
  ArrowUp: -COLUMNS,
  ArrowRight: 1,
  ArrowLeft: -1,
  Home: -Infinity,
  End: Infinity,
};

const PLACEMENT = [
  offset(6),
  size({
    ...MARGIN,
    apply({ availableHeight, rects, elements }) {
      elements.floating.style.width = `${Math.max(MIN_WIDTH, rects.reference.width)}px`;
      elements.floating.style.maxHeight = `${Math.max(USEFUL_HEIGHT, availableHeight)}px`;
    },
  }),
  flip({ ...MARGIN, crossAxis: false, flipAlignment: false }),
  shift({ ...MARGIN, crossAxis: true }),
];

const parameterLabels = (model: string) =>
  parameter_groups(model)
    .main.filter((name) => name !== PARAM.favor_myopia_control)
    .map(parameter_label);

const Tile = ({ model }: { model: string }) =>
  model_picture(model) ? (
    <LensPicture model={model} size={32} />
  ) : (
    <span className={styles.tile} style={{ backgroundColor: family_badge(model).color }} />
  );

/** Chooses a catalogue model from a panel of tiles. */
export function ModelPicker(props: ModelPickerProps) {
  const { value, placeholder, label, onChange } = props;
  const trigger = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const listId = useId();

  function close() {
    setOpen(false);
    trigger.current?.focus();
  }

  function choose(model: string) {
    close();
    onChange(model);
  }

  function openByArrow(event: KeyboardEvent) {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    setOpen(true);
  }

  return (
    <>
      <button
        type="button"
        role="combobox"
        ref={trigger}
        className={styles.trigger}
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        onClick={() => setOpen(true)}
        onKeyDown={openByArrow}
      >
        {value && <Tile model={value} />}
        {value ? <strong>{model_label(value)}</strong> : <span className={styles.empty}>{placeholder}</span>}
        <ChevronDown size={16} />
      </button>
      {open && (
        <FloatingPortal>
          <Panel {...props} listId={listId} anchor={trigger.current} onChange={choose} onClose={close} />
        </FloatingPortal>
      )}
    </>
  );
}

interface PanelProps extends ModelPickerProps {
  listId: string;
  anchor: HTMLElement | null;
  onClose(): void;
}

function Panel({ listId, anchor, value, choices, label, onChange, onClose }: PanelProps) {
  const [query, setQuery] = useState("");
  const search = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const { refs, floatingStyles, isPositioned } = useFloating({
    elements: { reference: anchor },
    placement: "bottom-start",
    strategy: "fixed",
    middleware: PLACEMENT,
  });
  const matches = choices.filter(({ id }) =>
    foldForSearch(model_label(id)).includes(foldForSearch(query.trim())),
  );

  useEscapeLayer(undefined, onClose);
  const latestClose = useLatest(onClose);
  useEffect(() => {
    const close = () => latestClose.current();
    window.addEventListener("resize", close);
    return () => window.removeEventListener("resize", close);
  }, [latestClose]);

  useEffect(() => {
    if (!isPositioned) return;
    const chosen = list.current?.querySelector<HTMLElement>("[aria-selected=true]");
    (search.current ?? chosen ?? list.current?.querySelector("button"))?.focus();
    chosen?.scrollIntoView({ block: "nearest" });
  }, [isPositioned]);

  function handleKey(event: KeyboardEvent) {
    const options = [...(list.current?.querySelectorAll("button") ?? [])];
    const at = options.indexOf(event.target as HTMLButtonElement);
    const move = MOVES[event.key];
    if (event.key === "Tab" || event.key === "Escape") onClose();
    else if (at < 0 && event.key === "Enter") matches[0] && onChange(matches[0].id);
    else if (at < 0 && event.key === "ArrowDown") options[0]?.focus();
    else if (at >= 0 && move) options[clamp(at + move, 0, options.length - 1)].focus();
    else return;
    event.preventDefault();
  }

  return (
    <>
      {/* biome-ignore lint/a11y: the keyboard has Escape */}
      <div className={styles.backdrop} onClick={onClose} />
      <div
        ref={refs.setFloating}
        className={styles.panel}
        style={floatingStyles}
        onKeyDownCapture={handleKey}
      >
        {choices.length >= SEARCH_FROM && (
          <SearchInput
            ref={search}
            placeholder={`Chercher parmi les ${choices.length} modèles`}
            value={query}
            onChange={setQuery}
          />
        )}
        <div ref={list} id={listId} className={styles.options} role="listbox" aria-label={label}>
          {matches.map(({ id }) => (
            <button
              key={id}
              type="button"
              role="option"
              tabIndex={-1}
              className={styles.option}
              title={`Paramètres : ${parameterLabels(id).join(", ")}`}
              aria-selected={id === value}
              onClick={() => onChange(id)}
            >
              <Tile model={id} />
              <span className={styles.texts}>
                {model_label(id)}
                <span className={styles.parameters}>{parameterLabels(id).join(" · ")}</span>
              </span>
            </button>
          ))}
        </div>
        {matches.length === 0 && <p className={styles.none}>Aucun modèle ne porte ce nom.</p>}
      </div>
    </>
  );
}
