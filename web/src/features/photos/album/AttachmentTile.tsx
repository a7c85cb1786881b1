import { FileText, ImageOff, type LucideIcon, Play, X } from "lucide-react";
import { type KeyboardEvent, useState } from "react";
import { assetUrl } from "@/core/shell";
import {
  type AttachmentRecord,
  formatAttachmentSize,
  isImage,
  isVideo,
  LONGEST_COMMENT,
} from "@/domain/photos";
import { joinPresent, lengthProblem } from "@/domain/text";
import { IconButton } from "@/ui/Button";
import { TextInput } from "@/ui/Field";
import { StoredPhoto } from "../StoredPhoto";
import styles from "./AttachmentTile.module.css";
import type { Album } from "./useAlbum";

interface AttachmentTileProps {
  attachment: AttachmentRecord;
  album: Album;
  badge?: string;
  /** Without it, a press hands the file to the system's application. */
  onEnlarge?: () => void;
}

export function AttachmentTile({ attachment, album, badge, onEnlarge }: AttachmentTileProps) {
  const enlarging = isVideo(attachment) ? "Lire la vidéo" : "Agrandir";
  const action = onEnlarge ? enlarging : "Ouvrir avec l'application par défaut";
  return (
    <figure className={styles.tile}>
      <button
        type="button"
        className={styles.picture}
        title={action}
        aria-label={`${action} : ${joinPresent([badge, attachment.filename])}`}
        onClick={onEnlarge ?? (() => album.openOutside(attachment))}
      >
        <Thumbnail attachment={attachment} />
        {badge && <span className={styles.badge}>{badge}</span>}
      </button>
      <span className={styles.remove}>
        <IconButton
          icon={X}
          size="sm"
          variant="secondary"
          label="Supprimer"
          onClick={() => album.remove(attachment)}
        />
      </span>
      <figcaption>
        <p className={styles.facts}>
          <span className={styles.name} title={attachment.filename}>
            {attachment.filename}
          </span>
          {formatAttachmentSize(attachment.fileSize)}
        </p>
        <Comment text={attachment.label ?? ""} onSave={(text) => album.comment(attachment, text)} />
      </figcaption>
    </figure>
  );
}

function Thumbnail({ attachment }: { attachment: AttachmentRecord }) {
  const { filePath, fileType } = attachment;
  if (isImage(attachment)) {
    return <StoredPhoto path={filePath} thumbnail unreadable={<Sign icon={ImageOff} text="Ouvrir" />} />;
  }
  if (!isVideo(attachment))
    return <Sign icon={FileText} text={fileType === "application/pdf" ? "PDF" : "Document"} />;
  return (
    <>
      <video src={`${assetUrl(filePath)}#t=0.1`} preload="metadata" muted />
      <Play className={styles.play} size={32} fill="currentColor" />
    </>
  );
}

const Sign = ({ icon: Icon, text }: { icon: LucideIcon; text: string }) => (
  <span className={styles.sign}>
    <Icon size={22} strokeWidth={1.6} />
    {text}
  </span>
);

function Comment({ text, onSave }: { text: string; onSave: (text: string) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  const [endedByKey, setEndedByKey] = useState(false);
  // A longer comment stays whole in view with its reason: the album keeps no more, and cuts none silently.
  const tooLong = draft === null ? null : lengthProblem(draft, LONGEST_COMMENT);

  function end(saved: string | null, byKey = false) {
    setDraft(null);
    setEndedByKey(byKey);
    if (saved !== null && saved !== text) onSave(saved);
  }

  function onKeyDown(event: KeyboardEvent) {
    if (event.key !== "Enter" && event.key !== "Escape") return;
    event.preventDefault();
    if (event.key === "Escape") end(null, true);
    else if (tooLong === null) end(draft, true);
  }

  if (draft !== null) {
    return (
      <>
        <TextInput
          autoFocus
          className={styles.field}
          aria-label="Commentaire"
          aria-invalid={tooLong !== null || undefined}
          placeholder="Commentaire…"
          value={draft}
          onChange={setDraft}
          onKeyDown={onKeyDown}
          onBlur={() => tooLong === null && end(draft)}
        />
        {tooLong && (
          <p className={styles.refused} role="alert">
            {tooLong}
          </p>
        )}
      </>
    );
  }
  return (
    <button
      type="button"
      autoFocus={endedByKey}
      className={styles.comment}
      data-empty={text === ""}
      title={text || "Cliquer pour ajouter un commentaire"}
      onClick={() => setDraft(text)}
    >
      {text || "Commentaire…"}
    </button>
  );
}
