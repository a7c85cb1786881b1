import { useState } from "react";
import { add_note, delete_note, type NoteChange, send_note_online, update_note } from "@/core/commands/notes";
import { errorText, succeeded } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { joinPresent } from "@/domain/text";
import { isLocalId, noteTooLong, type WearerNote } from "@/domain/visits";
import { useAsk } from "@/ui/Confirm";
import { useNotify } from "@/ui/Toasts";

export interface NoteTarget {
  /** The file that new notes go to; none while no file of the wearer is shown. */
  fileId: string | null;
  author: string;
  /** The maker's staff, whose notes can be private. */
  tavrelis: boolean;
  onNotesChanged: () => void;
}

interface Typing {
  draft: string;
  isPrivate: boolean;
  editing: { id: number; text: string } | null;
  /** The note being written was begun while another file was shown. */
  moved: boolean;
}

const NOTE_GONE = "Note introuvable";

/**
 * What is being typed. When the target file or the user's role changes, the private flag starts again; a note
 * half written stays, marked as begun on another file. The page may open another file by itself: the note goes
 * to the new one only once the fitter, told so, adds it again. An edit stays open, since it goes to its own
 * note whichever file is shown; it closes when the role changes.
 */
function useTyping({ fileId, tavrelis }: NoteTarget) {
  const scope = `${fileId}/${tavrelis}`;
  const [typing, setTyping] = useState<Typing & { scope: string; fileId: string | null }>({
    scope,
    fileId,
    draft: "",
    isPrivate: tavrelis,
    editing: null,
    moved: false,
  });
  if (typing.scope !== scope) {
    const moved = typing.moved || (typing.fileId !== fileId && typing.draft.trim() !== "");
    const editing = typing.scope.endsWith(`/${tavrelis}`) ? typing.editing : null;
    setTyping({ scope, fileId, draft: typing.draft, isPrivate: tavrelis, editing, moved });
  }
  const type = (change: Partial<Typing>) =>
    setTyping((former) => {
      if (former.scope !== scope) return former;
      const next = { ...former, ...change };
      return { ...next, moved: next.moved && next.draft.trim() !== "" };
    });
  /** Forgets a note once added, whichever file is shown by then. */
  const added = (text: string) =>
    setTyping((former) => (former.draft.trim() === text ? { ...former, draft: "", moved: false } : former));
  /** Keeps the text of an edit that can no longer be saved, whichever file is shown by then. */
  const rescued = (text: string) =>
    setTyping((former) => ({
      ...former,
      draft: joinPresent([former.draft.trim(), text], "\n\n"),
      editing: null,
    }));
  /** Closes the edit of a note once saved, whichever file is shown by then. */
  const saved = (id: number) =>
    setTyping((former) => (former.editing?.id === id ? { ...former, editing: null } : former));
  return [typing, type, added, rescued, saved] as const;
}

/** Adding, changing, deleting and sending a note. Every failure ends in a toast and keeps the text typed. */
export function useNoteActions(target: NoteTarget) {
  const notify = useNotify();
  const ask = useAsk();
  const [typing, type, added, rescued, saved] = useTyping(target);
  const [busy, setBusy] = useState(false);
  const latest = useLatest({ onNotesChanged: target.onNotesChanged });

  async function carryOut(call: Promise<NoteChange>, fileId = target.fileId) {
    const { sent } = await succeeded(call, "La base locale a refusé l'écriture.");
    if (!sent && fileId !== null && !isLocalId(fileId)) {
      notify("info", "Orvane injoignable", "Enregistré sur ce poste, envoyé dès le retour de la connexion.");
    }
    latest.current.onNotesChanged();
  }

  const report = (title: string) => (error: unknown) => notify("error", title, errorText(error));

  async function add() {
    const text = typing.draft.trim();
    const { fileId } = target;
    if (!text || noteTooLong(text) || busy || fileId === null) return;
    setBusy(true);
    await carryOut(add_note(fileId, text, target.author, target.tavrelis && typing.isPrivate)).then(
      () => added(text),
      report("Note non enregistrée"),
    );
    setBusy(false);
  }

  function rescue(text: string) {
    notify(
      "error",
      "Note non modifiée",
      "Cette note n'existe plus, sans doute supprimée sur Orvane en ligne. Votre texte est recopié dans une nouvelle note : relisez-la puis enregistrez-la.",
    );
    rescued(text);
    latest.current.onNotesChanged();
  }

  async function saveEdit() {
    const { editing } = typing;
    if (!editing?.text.trim() || noteTooLong(editing.text) || busy) return;
    setBusy(true);
    await carryOut(update_note(editing.id, editing.text.trim())).then(
      () => saved(editing.id),
      (error) => (error === NOTE_GONE ? rescue(editing.text) : report("Note non modifiée")(error)),
    );
    setBusy(false);
  }

  async function remove(note: WearerNote) {
    const confirmed = await ask({
      title: "Supprimer cette note ?",
      message: note.local ? undefined : "Elle sera aussi supprimée de Orvane en ligne.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    if (confirmed) await carryOut(delete_note(note.id), note.fileId).catch(report("Note non supprimée"));
  }

  async function send(note: WearerNote) {
    const confirmed = await ask({
      title: "Envoyer cette note en ligne ?",
      message: "Elle sera visible sur Orvane, par votre compte et par l'équipe Tavrelis.",
      confirmLabel: "Envoyer",
    });
    if (confirmed) await carryOut(send_note_online(note.id), note.fileId).catch(report("Note non envoyée"));
  }

  return { ...typing, busy, type, add, saveEdit, remove, send };
}

export type NoteActions = ReturnType<typeof useNoteActions>;
