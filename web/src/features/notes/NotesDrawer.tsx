import { NotebookPen } from "lucide-react";
import { useRef } from "react";
import { isLocalId, noteTooLong, type WearerNote } from "@/domain/visits";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { EmptyState } from "@/ui/EmptyState";
import { Checkbox, TextArea } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { NoteCard } from "./NoteCard";
import styles from "./NotesDrawer.module.css";
import { useDrawerWidth } from "./useDrawerWidth";
import { type NoteTarget, useNoteActions } from "./useNoteActions";

interface NotesDrawerProps extends NoteTarget {
  /** The label of the file that new notes go to. */
  targetLabel?: string | null;
  /** The file on screen, if any. */
  currentFileId: string | null;
  notes: readonly WearerNote[];
  open: boolean;
  onClose: () => void;
}

/** The notes of all the files of a wearer. A note half written survives closing it, and opening another wearer. */
export function NotesDrawer({
  targetLabel,
  currentFileId,
  notes,
  open,
  onClose,
  ...target
}: NotesDrawerProps) {
  const actions = useNoteActions(target);
  const { width, handle } = useDrawerWidth();
  const newNote = useRef<HTMLTextAreaElement>(null);
  if (!open) return null;

  const { draft, isPrivate, busy, type, moved, editing } = actions;
  const online = target.fileId !== null && !isLocalId(target.fileId);
  const tooLong = noteTooLong(draft);
  return (
    <Dialog
      size="drawer"
      layer="notes"
      title={
        <>
          Notes du porteur <Badge>{notes.length}</Badge>
        </>
      }
      className={styles.drawer}
      bodyClassName={styles.body}
      style={{ width }}
      initialFocus={newNote}
      onClose={onClose}
    >
      {target.fileId === null ? (
        <p className={styles.noTarget}>Ouvrez un dossier de la frise pour y ranger une nouvelle note.</p>
      ) : (
        <div className={styles.form}>
          <TextArea
            ref={newNote}
            aria-label="Nouvelle note"
            placeholder={
              online
                ? `Ajouter une note (rangée dans le ${targetLabel || "dossier"}, visible sur Orvane en ligne)…`
                : "Ajouter une note (dossier local : enregistrée sur ce poste)…"
            }
            readOnly={busy}
            aria-invalid={tooLong !== null || undefined}
            value={draft}
            onChange={(text) => type({ draft: text })}
          />
          {tooLong && <Notice tone="error">{tooLong}</Notice>}
          {moved && (
            <Notice tone="warning">
              Le dossier affiché a changé pendant que vous écriviez : cette note ira dans le{" "}
              {targetLabel || "dossier affiché"}. Relisez-la, puis ajoutez-la.
            </Notice>
          )}
          <div className={styles.buttons}>
            {target.tavrelis && online && (
              <Checkbox
                className={styles.private}
                checked={isPrivate}
                onChange={(checked) => type({ isPrivate: checked })}
              >
                Note privée (Tavrelis uniquement)
              </Checkbox>
            )}
            <Button
              variant="primary"
              disabled={busy || !draft.trim() || tooLong !== null}
              title={
                busy
                  ? "La note s'enregistre…"
                  : draft.trim()
                    ? (tooLong ?? undefined)
                    : "Écrivez d'abord la note"
              }
              onClick={actions.add}
            >
              Ajouter
            </Button>
          </div>
        </div>
      )}
      {editing && !notes.some((note) => note.id === editing.id) && (
        <Notice tone="warning">
          La note que vous modifiiez n'est plus dans la liste, sans doute supprimée sur Orvane en ligne.{" "}
          <Button size="sm" onClick={actions.keepEdit}>
            Recopier votre texte dans une nouvelle note
          </Button>
        </Notice>
      )}
      {notes.length === 0 && <EmptyState compact icon={NotebookPen} title="Aucune note pour ce porteur." />}
      {notes.map((note) => (
        <NoteCard key={note.id} note={note} current={note.fileId === currentFileId} actions={actions} />
      ))}
      <hr
        className={styles.handle}
        tabIndex={0}
        aria-orientation="vertical"
        title="Tirer pour élargir · double-clic : largeur d'origine"
        {...handle}
      />
    </Dialog>
  );
}
