import "./card.css";
import { Mail, MessageSquare, Phone } from "lucide-react";
import { type PointerEvent, use, useEffect, useRef, useState } from "react";
import { useLatest } from "@/core/useLatest";
import { joinPresent } from "@/domain/text";
import { mailLink, phoneNumberOf, type WearerCard } from "@/domain/wearers/card";
import { ageText } from "@/domain/wearers/wearer";
import { cx } from "@/ui/cx";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { Modal } from "@/ui/Modal";
import type { WearerWithFiles } from "../data/data-source";
import { Button, Pill, Segmented } from "../kit/controls";
import { Initials, WearerName } from "../kit/pieces";
import { OnScreen, usePhone } from "../navigation";
import { phoneShell } from "../shell";
import { fullDate } from "../wearers/texts";
import { HistoryTab } from "./HistoryTab";
import { InfoTab } from "./InfoTab";
import { ProductsTab } from "./ProductsTab";
import { type CardStatus, useCard } from "./useCard";

const CLOSING_MS = 260;
const PULL_TO_CLOSE_PX = 90;

const TABS = [
  { value: "info", label: "Informations" },
  { value: "history", label: "Historique" },
  { value: "products", label: "Produits" },
] as const;

const statusTexts = (demo: boolean): Record<CardStatus, string> => ({
  idle: demo ? "Fiche de démonstration" : "Fiche gardée sur ce téléphone",
  saving: "Enregistrement…",
  saved: demo ? "✓ Enregistré pour la démo (effacé en la quittant)" : "✓ Enregistré sur ce téléphone",
  error: "Fiche illisible ou non enregistrée — réessayez",
});

const REFUSED_TEXT = "Valeur refusée, non enregistrée : corrigez-la ou effacez-la";

interface CardSheetProps extends WearerWithFiles {
  onSelectFile: (index: number) => void;
  /** Called once the sheet has slid away. */
  onClosed: () => void;
}

/** How far a finger has pulled the sheet down, and the handlers of what it pulls. */
function usePullDown(onPulled: () => void) {
  const [pull, setPull] = useState(0);
  const startY = useRef<number | null>(null);
  function release() {
    startY.current = null;
    if (pull > PULL_TO_CLOSE_PX) onPulled();
    else setPull(0);
  }
  const handlers = {
    onPointerDown(event: PointerEvent) {
      event.currentTarget.setPointerCapture(event.pointerId);
      startY.current = event.clientY;
    },
    onPointerMove(event: PointerEvent) {
      if (startY.current !== null) setPull(Math.max(0, event.clientY - startY.current));
    },
    onPointerUp: release,
    onPointerCancel: release,
  };
  return { pull, handlers };
}

export function CardSheet({ wearer, files, onSelectFile, onClosed }: CardSheetProps) {
  const { source } = usePhone();
  const [tab, setTab] = useState<(typeof TABS)[number]["value"]>("info");
  const [closing, setClosing] = useState(false);
  const { editable, status, flush, ...editor } = useCard(source, wearer, closing);
  const { pull, handlers } = usePullDown(close);
  // A refused value is kept on its field and never saved: the status must not say the card is.
  const { problems, report } = useFieldProblems();
  const latestOnClosed = useLatest(onClosed);
  const born = fullDate(wearer.birthDate);

  // A link to a workstation changes the tab under the sheet.
  const onScreen = use(OnScreen);
  if (!onScreen && !closing) setClosing(true);

  useEffect(() => {
    if (!closing) return;
    const timer = setTimeout(() => latestOnClosed.current(), CLOSING_MS);
    return () => clearTimeout(timer);
  }, [closing, latestOnClosed]);

  function close() {
    flush();
    setClosing(true);
  }

  function showFile(index: number) {
    onSelectFile(index);
    close();
  }

  return (
    <Modal
      aria-label={`Fiche de ${wearer.firstName} ${wearer.lastName}`}
      backdropClassName={cx("m-backdrop", closing && "is-closing")}
      className="m-card-sheet"
      style={pull > 0 && !closing ? { transform: `translateY(${pull}px)`, transition: "none" } : undefined}
      onClose={close}
    >
      <header>
        <div className="m-grip" {...handlers}>
          <Initials wearer={wearer} size={52} />
          <div>
            <h2>
              <WearerName wearer={wearer} />
            </h2>
            <p className="m-soft">
              {joinPresent([
                born ? `Né(e) le ${born}` : "Date de naissance inconnue",
                ageText(wearer.birthDate),
              ])}
            </p>
          </div>
        </div>
        <Pill onClick={close}>OK</Pill>
      </header>
      <QuickActions card={editor.card} />
      <Segmented label="Rubrique" options={TABS} value={tab} onChange={setTab} />
      <div key={tab} className="m-scroll">
        {tab === "history" ? (
          <HistoryTab files={files} onSelect={showFile} />
        ) : (
          <fieldset className="m-column" disabled={!editable}>
            <FieldProblems report={report}>
              {tab === "info" ? <InfoTab {...editor} /> : <ProductsTab {...editor} />}
            </FieldProblems>
          </fieldset>
        )}
      </div>
      <p className={`m-note is-${problems.length > 0 ? "error" : status}`} role="status">
        {problems.length > 0 ? REFUSED_TEXT : statusTexts(source.kind === "demo")[status]}
      </p>
    </Modal>
  );
}

function openLink(link: string): void {
  const navigate = () => window.location.assign(link);
  const shell = phoneShell();
  if (shell) shell.openUrl(link).catch(navigate);
  else navigate();
}

function QuickActions({ card }: { card: WearerCard }) {
  const number = phoneNumberOf(card.phone);
  // No link is made of a text that is no address.
  const links = [
    { label: "Appeler", icon: Phone, link: number && `tel:${number}` },
    { label: "SMS", icon: MessageSquare, link: number && `sms:${number}` },
    { label: "E-mail", icon: Mail, link: mailLink(card.email) },
  ];
  return (
    <div className="m-pair">
      {links.map(({ label, icon: Icon, link }) => (
        <Button key={label} disabled={!link} onClick={() => link && openLink(link)}>
          <Icon />
          {label}
        </Button>
      ))}
    </div>
  );
}
