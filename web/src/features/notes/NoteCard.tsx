import { Clock, CloudUpload, Lock, Monitor, Pencil, Trash2, UserRound } from "lucide-react";
import { formatDate, parseCacheTime } from "@/domain/dates";
import { isLocalId, noteTooLong, type WearerNote } from "@/domain/visits";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { TextArea } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import styles from "./NotesDrawer.module.css";
import type { NoteActions } from "./useNoteActions";

interface NoteCardProps {
  note: WearerNote;
  /** It belongs to the file on screen. */
  current: boolean;
  actions: NoteActions;
}

export function NoteCard({ note, current, actions }: NoteCardProps) {
  const { editing, busy, type } = actions;
  const keptHere = note.local && !note.pending;
  // Another fitter's note waits for them, untouched: sent or changed now, it would be in this fitter's name.
  const changeable = (note.local && !note.awaitsAuthor) || note.mine;
  const tooLong = editing?.id === note.id ? noteTooLong(editing.text) : null;
  return (
    <article className={cx(styles.note, current && styles.current, note.fromTavrelis && styles.fromMaker)}>
      <header>
        <b>{note.author || "Anonyme"}</b>
        <time>{formatDate(parseCacheTime(note.createdAt))}</time>
        {note.fromTavrelis && <Badge tone="success">Tavrelis</Badge>}
        {!note.public && <Badge icon={Lock}>Privée</Badge>}
        {keptHere && <Badge icon={Monitor}>Ce poste</Badge>}
        {note.pending &&
          (note.awaitsAuthor ? (
            <Badge
              tone="warning"
              icon={UserRound}
              title="Envoyée dès que son auteur se connecte sur ce poste"
            >
              En attente de son auteur
            </Badge>
          ) : (
            <Badge tone="warning" icon={Clock}>
              En attente d'envoi
            </Badge>
          ))}
        <span
          className={styles.origin}
          title={current ? "Note du dossier affiché" : "Dossier où la note est rangée"}
        >
          {note.origin}
        </span>
      </header>
      {editing?.id === note.id ? (
        <div className={styles.form}>
          <TextArea
            autoFocus
            aria-label="Texte de la note"
            readOnly={busy}
            aria-invalid={tooLong !== null || undefined}
            value={editing.text}
            onChange={(text) => type({ editing: { id: note.id, text } })}
          />
          {tooLong && <Notice tone="error">{tooLong}</Notice>}
          <div className={styles.buttons}>
            <Button size="sm" onClick={() => type({ editing: null })}>
              Annuler
            </Button>
            <Button
              size="sm"
              variant="primary"
              disabled={busy || !editing.text.trim() || tooLong !== null}
              title={
                busy
                  ? "La note s'enregistre…"
                  : editing.text.trim()
                    ? (tooLong ?? undefined)
                    : "Une note ne peut pas être vide"
              }
              onClick={() => actions.saveEdit(note)}
            >
              Enregistrer
            </Button>
          </div>
        </div>
      ) : (
        <>
          <p className={styles.content}>{note.content}</p>
          {changeable && (
            <footer>
              {keptHere && !isLocalId(note.fileId) && (
                <Button size="sm" variant="ghost" icon={CloudUpload} onClick={() => actions.send(note)}>
                  Envoyer en ligne
                </Button>
              )}
              <Button
                size="sm"
                variant="ghost"
                icon={Pencil}
                onClick={() => type({ editing: { id: note.id, text: note.content ?? "" } })}
              >
                Modifier
              </Button>
              <Button size="sm" variant="ghost" icon={Trash2} onClick={() => actions.remove(note)}>
                Supprimer
              </Button>
            </footer>
          )}
        </>
      )}
    </article>
  );
}
