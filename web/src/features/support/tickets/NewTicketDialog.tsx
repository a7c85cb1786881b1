import { Send } from "lucide-react";
import { type ClipboardEvent, useState } from "react";
import { get_ticket_context } from "@/core/commands/tickets";
import { useLoad } from "@/core/useLoad";
import {
  isEmptyDraft,
  MOST_SCREENSHOTS,
  missingText,
  SEVERITIES,
  TICKET_LIMITS,
  TICKET_SCREENS,
  TICKET_TYPES,
  type TicketDraft,
} from "@/domain/support";
import { lengthProblem } from "@/domain/text";
import { useAuth } from "@/features/account";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Checkbox, Field, Select, TextArea, TextInput } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Segmented } from "@/ui/Segmented";
import styles from "./NewTicketDialog.module.css";
import { ScreenshotField } from "./ScreenshotField";
import { prepareScreenshots } from "./screenshots";

const SCREEN_OPTIONS = ["" as const, ...TICKET_SCREENS].map((value) => ({ value, label: value || "—" }));

interface NewTicketDialogProps {
  draft: TicketDraft;
  onChange(change: (draft: TicketDraft) => Partial<TicketDraft>): void;
  onSend(): Promise<void>;
  onClose(): void;
  onDiscard(): void;
}

export function NewTicketDialog({ draft, onChange, onSend, onClose, onDiscard }: NewTicketDialogProps) {
  const online = useAuth().authStatus.authenticated;
  const context = useLoad("context", get_ticket_context).value;
  const [tried, setTried] = useState(false);
  const [sending, setSending] = useState(false);
  const [preparing, setPreparing] = useState(false);
  const [problems, setProblems] = useState<string[]>([]);
  const missing = missingText(draft);
  const tooLong = tooLongTexts(draft);
  const empty = isEmptyDraft(draft);

  async function addScreenshots(files: File[]) {
    if (files.length === 0) return;
    setPreparing(true);
    const { shots, problems } = await prepareScreenshots(files, draft.attachments.length);
    onChange(({ attachments }) => ({ attachments: [...attachments, ...shots].slice(0, MOST_SCREENSHOTS) }));
    setProblems(problems);
    setPreparing(false);
  }

  function takePastedImages(event: ClipboardEvent) {
    const images = [...event.clipboardData.files].filter(({ type }) => type.startsWith("image/"));
    if (images.length > 0) event.preventDefault();
    void addScreenshots(images);
  }

  async function send() {
    setTried(true);
    if (missing) return;
    setSending(true);
    await onSend();
    setSending(false);
  }

  return (
    <Dialog
      size="lg"
      title="Nouveau ticket"
      subtitle="Un bug, une idée, une question sur le logiciel : le ticket part à l'équipe qui développe Orvane Veltra, avec votre nom de compte. La réponse s'affichera dans Tickets."
      locked={sending}
      onClose={onClose}
      onPaste={takePastedImages}
      bodyClassName={styles.columns}
      footer={
        <>
          {!empty && <Discard disabled={sending} onDiscard={onDiscard} />}
          <Button disabled={sending} onClick={onClose}>
            {empty ? "Annuler" : "Garder pour plus tard"}
          </Button>
          <Button
            variant="primary"
            icon={Send}
            busy={sending}
            disabled={!online || preparing || tooLong.reason !== null}
            title={
              !online
                ? "Connectez-vous à Orvane pour envoyer"
                : preparing
                  ? "Les captures d'écran se préparent…"
                  : (tooLong.reason ?? "Envoyer le ticket à l'équipe")
            }
            onClick={send}
          >
            {sending ? "Envoi…" : "Envoyer"}
          </Button>
        </>
      }
    >
      <div className={styles.column}>
        <Story draft={draft} markMissing={tried} onChange={(fields) => onChange(() => fields)} />
        {tried && missing && <Notice tone="error">{missing}</Notice>}
      </div>
      <div className={styles.column}>
        <Subject draft={draft} onChange={(fields) => onChange(() => fields)} />
        <ScreenshotField
          shots={draft.attachments}
          preparing={preparing}
          onAdd={addScreenshots}
          onRemove={(id) => {
            setProblems([]);
            onChange(({ attachments }) => ({ attachments: attachments.filter((shot) => shot.id !== id) }));
          }}
        />
        {[...new Set(problems)].map((problem) => (
          <Notice key={problem} tone="error">
            {problem}
          </Notice>
        ))}
        {context && (
          <p className={styles.hint}>
            Joint d'office : Veltra {context.appVersion} · {context.os}
          </p>
        )}
      </div>
    </Dialog>
  );
}

interface FieldsProps {
  draft: TicketDraft;
  onChange(fields: Partial<TicketDraft>): void;
}

/** What is over its length in the title and the description, and the first reason, for the send button. */
function tooLongTexts({ title, description }: TicketDraft) {
  const texts = {
    title: lengthProblem(title.trim(), TICKET_LIMITS.title),
    description: lengthProblem(description.trim(), TICKET_LIMITS.description),
  };
  const reason =
    (texts.title && `Titre trop long (${texts.title})`) ??
    (texts.description && `Description trop longue (${texts.description})`);
  return { ...texts, reason };
}

function Story({ draft, markMissing, onChange }: FieldsProps & { markMissing: boolean }) {
  const examples = TICKET_TYPES[draft.type];
  const tooLong = tooLongTexts(draft);
  return (
    <>
      <div className={styles.choices}>
        <Choice
          label="Type"
          table={TICKET_TYPES}
          value={draft.type}
          onChange={(type) => onChange({ type })}
        />
        {draft.type === "bug" && (
          <Choice
            label="Gravité"
            table={SEVERITIES}
            value={draft.severity}
            onChange={(severity) => onChange({ severity })}
          />
        )}
      </div>
      <Field label="Titre *" error={tooLong.title}>
        <TextInput
          autoFocus
          placeholder={examples.title}
          aria-invalid={(markMissing && !draft.title.trim()) || tooLong.title !== null}
          value={draft.title}
          onChange={(title) => onChange({ title })}
        />
      </Field>
      <Field label="Description *" error={tooLong.description}>
        <TextArea
          rows={8}
          placeholder={examples.description}
          aria-invalid={(markMissing && !draft.description.trim()) || tooLong.description !== null}
          value={draft.description}
          onChange={(description) => onChange({ description })}
        />
      </Field>
    </>
  );
}

function Subject({ draft, onChange }: FieldsProps) {
  return (
    <>
      <Field
        label={
          <>
            Écran concerné <small>facultatif</small>
          </>
        }
      >
        <Select options={SCREEN_OPTIONS} value={draft.screen} onChange={(screen) => onChange({ screen })} />
      </Field>
      {draft.fileRef && (
        <Checkbox
          title="Seule la référence technique du dossier part, jamais le nom du porteur"
          checked={draft.attachFile}
          onChange={(attachFile) => onChange({ attachFile })}
        >
          Joindre la référence du dossier ouvert{draft.fileLabel && ` (${draft.fileLabel})`}
          <span className={styles.hint}>Sans le nom du porteur</span>
        </Checkbox>
      )}
    </>
  );
}

interface ChoiceProps<Id extends string> {
  label: string;
  table: Record<Id, { label: string; hint: string }>;
  value: Id;
  onChange(value: Id): void;
}

function Choice<Id extends string>({ table, ...choice }: ChoiceProps<Id>) {
  const options = (Object.keys(table) as Id[]).map((value) => ({
    value,
    label: table[value].label,
    title: table[value].hint,
  }));
  return (
    <div className={styles.group}>
      <p className={styles.label}>{choice.label}</p>
      <Segmented {...choice} options={options} />
      <p className={styles.hint}>{table[choice.value]?.hint}</p>
    </div>
  );
}

function Discard({ disabled, onDiscard }: { disabled: boolean; onDiscard(): void }) {
  const [asking, setAsking] = useState(false);
  return (
    <div className={styles.discard}>
      {asking && "Effacer ce brouillon ?"}
      {asking && (
        <Button size="sm" variant="danger" disabled={disabled} onClick={onDiscard}>
          Oui, effacer
        </Button>
      )}
      <Button size="sm" variant="ghost" disabled={disabled} onClick={() => setAsking(!asking)}>
        {asking ? "Non" : "Effacer"}
      </Button>
    </div>
  );
}
