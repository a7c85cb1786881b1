import { useLayoutEffect } from "react";
import { add_note, delete_note, type NoteChange, send_note_online, update_note } from "@/core/commands/notes";
import { errorText, succeeded } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { joinPresent } from "@/domain/text";
import { isLocalId, noteTooLong, type WearerNote } from "@/domain/visits";
import { detailNaming } from "@/domain/wearers/wearer";
import { useAsk } from "@/ui/Confirm";
import { useNotify } from "@/ui/Toasts";
import { changeTyped, isOnScreen, type Typed, type Typing, useOnScreen, useTyped } from "./typed-notes";

export interface NoteTarget {
  /** Where what is typed is kept: the wearer's, for the fitter who types. */
  typingKey: string;
  /** The wearer whose notes these are. */
  wearerName: string;
  /** The file that new notes go to; none while no file of the wearer is shown. */
  fileId: string | null;
  author: string;
  /** The maker's staff, whose notes can be private. */
  tavrelis: boolean;
  onNotesChanged: () => void;
}

const NOTE_GONE = "Note introuvable";

/** Why a note that Orvane answered is still on this workstation, and what comes next. */
const refusalText = (status: number) =>
  status === 401
    ? "Session Orvane expirée : reconnectez-vous, la note gardée sur ce poste partira ensuite."
    : `Orvane a refusé la note (erreur ${status}) : elle reste sur ce poste et lui sera renvoyée à chaque synchronisation.`;

const scopeOf = (fileId: string | null, tavrelis: boolean) => `${fileId}/${tavrelis}`;

/**
 * The typing as it stands for the file and role shown. When the target file or the user's role changes, the
 * private flag starts again; a note half written stays, marked as begun on another file. The page may open
 * another file by itself: the note goes to the new one only once the fitter, told so, adds it again. An edit
 * stays open, since it goes to its own note whichever file is shown; it closes when the role changes.
 */
function rescoped(typed: Typed | undefined, fileId: string | null, tavrelis: boolean): Typed {
  const scope = scopeOf(fileId, tavrelis);
  if (!typed)
    return { scope, fileId, draft: "", isPrivate: tavrelis, editing: null, moved: false, busy: false };
  if (typed.scope === scope) return typed;
  const moved = typed.moved || (typed.fileId !== fileId && typed.draft.trim() !== "");
  const editing = typed.scope.endsWith(`/${tavrelis}`) ? typed.editing : null;
  return { ...typed, scope, fileId, isPrivate: tavrelis, editing, moved };
}

/**
 * What is being typed, kept for the wearer. Answers that come once another file or wearer is shown still
 * change the typing of the wearer they were asked for.
 */
function useTyping({ typingKey: key, fileId, tavrelis }: NoteTarget) {
  const scope = scopeOf(fileId, tavrelis);
  const stored = useTyped(key);
  const typing = rescoped(stored, fileId, tavrelis);
  useOnScreen(key);
  // Once another file or role has been shown, the typing stands for it, also if the former comes back.
  useLayoutEffect(() => {
    if (stored && stored.scope !== scope) changeTyped(key, (former) => rescoped(former, fileId, tavrelis));
  });
  const change = (update: (former: Typed) => Typed) =>
    changeTyped(key, (former) => update(former ?? rescoped(undefined, fileId, tavrelis)));
  const type = (typed: Partial<Typing>) =>
    change((former) => {
      if (former.scope !== scope) return former;
      const next = { ...former, ...typed };
      return { ...next, moved: next.moved && next.draft.trim() !== "" };
    });
  const setBusy = (busy: boolean) => change((former) => ({ ...former, busy }));
  /** Forgets a note once added, whichever file is shown by then. */
  const added = (text: string) =>
    change((former) => (former.draft.trim() === text ? { ...former, draft: "", moved: false } : former));
  /** Keeps the text of an edit that can no longer be saved, whichever file is shown by then. */
  const rescued = (text: string) =>
    change((former) => ({
      ...former,
      draft: joinPresent([former.draft.trim(), text], "\n\n"),
      editing: null,
    }));
  /** Closes the edit of a note once saved, whichever file is shown by then. */
  const saved = (id: number) =>
    change((former) => (former.editing?.id === id ? { ...former, editing: null } : former));
  return { typing, type, setBusy, added, rescued, saved };
}

/** Adding, changing, deleting and sending a note. Every failure ends in a toast and keeps the text typed. */
export function useNoteActions(target: NoteTarget) {
  const notify = useNotify();
  const ask = useAsk();
  const { typing, type, setBusy, added, rescued, saved } = useTyping(target);
  const { busy } = typing;
  const latest = useLatest({ onNotesChanged: target.onNotesChanged });
  /** An answer may come once another wearer is open: its toast then says whose note it is. */
  const tell: typeof notify = (kind, title, detail, ...rest) =>
    notify(
      kind,
      title,
      isOnScreen(target.typingKey) ? detail : detailNaming(target.wearerName, detail),
      ...rest,
    );

  async function carryOut(call: Promise<NoteChange>, fileId = target.fileId) {
    const { sent, refusedStatus } = await succeeded(call, "La base locale a refusé l'écriture.");
    const waits = !sent && fileId !== null && !isLocalId(fileId);
    if (waits && refusedStatus !== undefined) {
      tell("error", "Note non envoyée", refusalText(refusedStatus));
    } else if (waits) {
      tell("info", "Orvane injoignable", "Enregistré sur ce poste, envoyé dès le retour de la connexion.");
    }
    latest.current.onNotesChanged();
  }

  const report = (title: string) => (error: unknown) => tell("error", title, errorText(error));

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
    const kept = isOnScreen(target.typingKey)
      ? "Votre texte est recopié dans une nouvelle note : relisez-la puis enregistrez-la."
      : `Votre texte est recopié dans une nouvelle note de ${target.wearerName} : rouvrez ses notes, relisez-la puis enregistrez-la.`;
    notify(
      "error",
      "Note non modifiée",
      `Cette note n'existe plus, sans doute supprimée sur Orvane en ligne. ${kept}`,
    );
    rescued(text);
    latest.current.onNotesChanged();
  }

  /** Whether the change waits for Orvane depends on the note's file, which need not be the one shown. */
  async function saveEdit(note: WearerNote) {
    const { editing } = typing;
    if (editing?.id !== note.id || !editing.text.trim() || noteTooLong(editing.text) || busy) return;
    setBusy(true);
    await carryOut(update_note(editing.id, editing.text.trim()), note.fileId).then(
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

  /** The text of an edit whose note has left the list goes to the new note. */
  const keepEdit = () => typing.editing && rescued(typing.editing.text);

  return { ...typing, type, add, saveEdit, keepEdit, remove, send };
}

export type NoteActions = ReturnType<typeof useNoteActions>;
