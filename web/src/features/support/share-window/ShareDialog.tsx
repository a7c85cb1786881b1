import { Send } from "lucide-react";
import { useState } from "react";
import { bySide } from "@/domain/side";
import {
  MARKED,
  maskOf,
  package_size,
  packageProblems,
  SHARE_LIMITS,
  sizeText,
  USUAL_CONTENT,
  wornChoices,
} from "@/domain/support";
import { joinPresent, lengthProblem } from "@/domain/text";
import { familyOf, type VisitFamily } from "@/domain/visits";
import { type Wearer, wearerName } from "@/domain/wearers/wearer";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { TextArea } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Section } from "@/ui/Page";
import { ProgressBar } from "@/ui/Progress";
import type { Progress } from "../package/share-sender";
import { useShares } from "../shares/useShares";
import { ConsultationPicker } from "./ConsultationPicker";
import { ContentChoice, IdentityChoice, WornChoices } from "./choices";
import styles from "./ShareDialog.module.css";
import { useConsultations } from "./useConsultations";
import { useSending } from "./useSending";

interface ShareDialogProps {
  wearer: Wearer;
  onClose(): void;
}

/** Shares the family of the file that is open when it appears. */
export function ShareDialog(props: ShareDialogProps) {
  const { families, currentFileId } = useWearerSession();
  const [family] = useState(() => familyOf(families, currentFileId));
  return family && <ShareWindow {...props} family={family} />;
}

function ShareWindow({ wearer, family, onClose }: ShareDialogProps & { family: VisitFamily }) {
  const session = useWearerSession();
  const online = useAuth().authStatus.authenticated;
  const { refresh } = useShares();
  const consultations = useConsultations(wearer.id, family);
  const sending = useSending(() => {
    onClose();
    void refresh();
  });
  const [message, setMessage] = useState("");
  const [includeName, setIncludeName] = useState(false);
  const [content, setContent] = useState(USUAL_CONTENT);
  const [wornKeys, setWornKeys] = useState({ OD: MARKED, OG: MARKED });

  const { scope, root, selected, known, reading } = consultations;
  const choices = bySide((side) => wornChoices(side, known, { ...session, family }));
  const chosen = bySide((side) => choices[side].find(({ key }) => key === wornKeys[side]));
  const problems = packageProblems(selected, content);
  const size = package_size(selected, content);
  const busy = sending.progress !== null;
  const tooLong = lengthProblem(message.trim(), SHARE_LIMITS.question);
  const obstacle = !message.trim()
    ? "Écrivez votre question"
    : tooLong
      ? `Question trop longue (${tooLong})`
      : !online
        ? "Connectez-vous à Orvane pour partager"
        : reading
          ? "Les consultations du porteur sont en cours de lecture…"
          : !root || selected.length === 0
            ? "Choisissez au moins une consultation à partager"
            : problems[0];
  const ready = obstacle === undefined;

  function share() {
    if (!root) return;
    const worn = bySide((side) => chosen[side]?.lens ?? null);
    const fittedOn = session.fittingDates[family.root.id] ?? null;
    void sending.send({
      wearer,
      root,
      fittedOn,
      scope,
      consultations: selected,
      content,
      includeName,
      message,
      worn,
    });
  }

  const idleLabel = sending.resumable
    ? "Reprendre l'envoi"
    : joinPresent(["Partager", size > 0 && sizeText(size)]);
  return (
    <Dialog
      size="lg"
      title="Partager avec l'assistance technique"
      subtitle={`${wearerName(wearer)} · ${family.root.label}`}
      locked={busy}
      closeOnBackdrop={false}
      onClose={onClose}
      footer={
        <div className={styles.footer}>
          {[consultations.error, sending.error, ...problems].map(
            (text) =>
              text && (
                <Notice key={text} tone="error" className={styles.wide}>
                  {text}
                </Notice>
              ),
          )}
          {sending.progress && <SendingProgress progress={sending.progress} />}
          <p className={styles.hint}>
            Ces données de santé vont à l'assistance technique Tavrelis, qui vous répond dans le logiciel.
            Vous pourrez retirer le partage.
          </p>
          <Button onClick={onClose}>{busy ? "Annuler l'envoi" : "Annuler"}</Button>
          <Button
            variant="primary"
            icon={Send}
            busy={busy}
            disabled={!ready}
            title={obstacle}
            onClick={share}
          >
            {busy ? "Envoi en cours…" : idleLabel}
          </Button>
        </div>
      }
    >
      <fieldset className={styles.columns} disabled={busy}>
        <div className={styles.column}>
          <Section title="Votre question" className={styles.section}>
            <TextArea
              autoFocus
              aria-label="Votre question"
              rows={5}
              placeholder="Ce que vous observez, ce que le porteur ressent, ce que vous envisagez…"
              aria-invalid={tooLong !== null || undefined}
              value={message}
              onChange={setMessage}
            />
            {tooLong && <Notice tone="error">{tooLong}</Notice>}
          </Section>
          <IdentityChoice wearer={wearer} includeName={includeName} onChange={setIncludeName} />
          <WornChoices
            choices={choices}
            chosen={chosen}
            onChange={(side, key) => setWornKeys({ ...wornKeys, [side]: key })}
          />
        </div>
        <div className={styles.column}>
          <ContentChoice
            selected={selected}
            content={content}
            mask={maskOf({ wearer, includeName })}
            onChange={setContent}
          />
          <ConsultationPicker
            consultations={consultations}
            onScope={(next) => {
              sending.clearError();
              consultations.switchScope(next);
            }}
          />
        </div>
      </fieldset>
    </Dialog>
  );
}

function SendingProgress({ progress }: { progress: Progress }) {
  const [text, percent] =
    progress.step === "prepare"
      ? [`Préparation… ${progress.element}`, null]
      : [
          `Envoi… ${sizeText(progress.sent)} sur ${sizeText(progress.total)}`,
          progress.total > 0 ? (100 * progress.sent) / progress.total : 100,
        ];
  return (
    <div className={styles.progress}>
      <p>{text}</p>
      <ProgressBar label="Avancement du partage" percent={percent} />
    </div>
  );
}
