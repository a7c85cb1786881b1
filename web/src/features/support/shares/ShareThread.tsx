import { Trash2 } from "lucide-react";
import { useState } from "react";
import { useNavigation } from "@/core/navigation";
import { useLoad } from "@/core/useLoad";
import { format_parameter_value } from "@/domain/lens";
import { SIDES } from "@/domain/side";
import {
  isSubmitted,
  mask_names,
  momentText,
  NO_MASK,
  SHARE_LIMITS,
  type Share,
  type ShareMessage,
  type ShareOriginRecord,
  shareBadge,
  shareName,
} from "@/domain/support";
import { joinPresent } from "@/domain/text";
import { useWearerSession } from "@/features/session";
import { SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { useAsk } from "@/ui/Confirm";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import { Loading } from "@/ui/Progress";
import { Status } from "../lists/RequestCard";
import { Message, MessageField, Messages, SendMessageButton, useComposer } from "../lists/Thread";
import styles from "../lists/Thread.module.css";
import { useShares } from "./useShares";

const NO_THREAD: Record<string, string> = {
  withdrawn: "Partage retiré : son contenu a été effacé du serveur de l'assistance.",
  draft:
    "Envoi interrompu : l'assistance ne voit pas ce dossier. Partagez-le de nouveau depuis sa fiche, ou retirez ce brouillon.",
};

const WITHDRAWAL = {
  title: "Retirer ce partage ?",
  message:
    "Le dossier, les photos, les vidéos et les échanges seront effacés du serveur de l'assistance. Votre dossier sur ce poste ne change pas.",
  confirmLabel: "Retirer le partage",
  danger: true,
};

/** The exchange about one share of the list. */
export function ShareThread({ share: listed, onClose }: { share: Share; onClose(): void }) {
  const shares = useShares();
  const ask = useAsk();
  const { id, origin } = listed;
  const { value: loaded, error, loading } = useLoad(id, () => shares.open(id));
  const [added, setAdded] = useState<ShareMessage[]>([]);
  const share = { ...listed, ...loaded, origin, ...(added.length > 0 && { status: "new" }) };
  const messages = [...(loaded?.messages ?? []), ...added];
  const hasThread = loaded && isSubmitted(share);

  const composer = useComposer(async (text, clientId) => {
    const mask = origin && !origin.includeName ? mask_names(origin.firstName, origin.lastName) : NO_MASK;
    const message = await shares.reply(id, mask(text), clientId);
    if (message) setAdded([...added, message]);
    return message !== null;
  }, SHARE_LIMITS.reply);

  async function withdraw() {
    if ((await ask(WITHDRAWAL)) && (await shares.withdraw(id))) onClose();
  }

  return (
    <Dialog
      onClose={onClose}
      locked={composer.sending}
      title={
        <span className={styles.heading}>
          <span className={styles.reference}>{share.reference}</span> <Status {...shareBadge(share)} />{" "}
          <span>{shareName(share)}</span>
        </span>
      }
      subtitle={
        <>
          {joinPresent([
            share.dossierLabel,
            share.submittedAt && `partagé le ${momentText(share.submittedAt)}`,
          ])}
          {origin && (share.dossierLabel || share.submittedAt) && " · "}
          {origin && <OpenFileLink origin={origin} onLeave={onClose} />}
        </>
      }
      footer={
        <>
          {loaded && share.status !== "withdrawn" && (
            <Button
              variant="ghost"
              icon={Trash2}
              className={styles.aside}
              disabled={composer.sending || !composer.online}
              onClick={withdraw}
            >
              Retirer le partage
            </Button>
          )}
          <Button disabled={composer.sending} onClick={onClose}>
            Fermer
          </Button>
          {hasThread && <SendMessageButton composer={composer} />}
        </>
      }
    >
      {loading && <Loading label="Chargement de l'échange…" />}
      {error && <Notice tone="error">{error}</Notice>}
      {loaded && !hasThread && <Notice tone="neutral">{NO_THREAD[share.status]}</Notice>}
      {hasThread && (
        <>
          <Messages>
            {messages.map((message) => (
              <ThreadMessage key={message.id} {...message} />
            ))}
          </Messages>
          {!messages.some(({ author }) => author === "team") && (
            <p className={styles.hint}>
              Pas encore de réponse. Vous serez prévenu dans le menu quand l'assistance aura répondu.
            </p>
          )}
          <MessageField
            composer={composer}
            label="Ajouter un message"
            placeholder="Une précision, une réponse à l'assistance…"
          />
        </>
      )}
    </Dialog>
  );
}

function OpenFileLink({ origin, onLeave }: { origin: ShareOriginRecord; onLeave(): void }) {
  const { navigate } = useNavigation();
  const { selectedWearer, openWearerDetails, openFileDetails } = useWearerSession();
  const { wearerId: id, fileId, lastName, firstName, birthDate } = origin;
  function openFile() {
    onLeave();
    navigate("clients");
    if (selectedWearer?.wearer.id === id) void openFileDetails(fileId);
    else
      void openWearerDetails({ id, lastName: lastName ?? "", firstName: firstName ?? "", birthDate }, fileId);
  }
  return (
    <button type="button" className={styles.link} onClick={openFile}>
      Ouvrir le dossier
    </button>
  );
}

function ThreadMessage({ author, by, at, text, proposal }: ShareMessage) {
  const fromTeam = author === "team";
  const sides = SIDES.filter((side) => proposal?.[side]?.length);
  return (
    <Message
      fromTeam={fromTeam}
      author={fromTeam ? `${by || "Assistance"} · Tavrelis` : "Vous"}
      at={at}
      text={text}
    >
      {sides.length > 0 && (
        <div className={styles.proposal}>
          <h3>Paramètres proposés</h3>
          {sides.map((side) => (
            <p key={side}>
              <SideTag side={side} />
              {proposal?.[side]?.map(({ name, previous, value }) => (
                <span key={name}>
                  {name} {previous != null && <del>{format_parameter_value(previous)}</del>}{" "}
                  <b>{format_parameter_value(value)}</b>
                </span>
              ))}
            </p>
          ))}
        </div>
      )}
    </Message>
  );
}
