import { useEffect, useState } from "react";
import {
  type AttachmentTarget,
  add_attachment,
  delete_attachment,
  keepAttachments,
  lastAttachments,
  open_attachment,
  paste_clipboard_image,
  readAttachments,
  update_attachment_label,
} from "@/core/commands/attachments";
import { useEvent } from "@/core/events";
import { errorText, succeeded } from "@/core/invoke";
import { type FileFilter, pickFiles } from "@/core/shell";
import { useShown } from "@/core/useShown";
import { sameAsBefore } from "@/domain/json";
import type { AttachmentRecord } from "@/domain/photos";
import { detailNaming } from "@/domain/wearers/wearer";
import { useAsk } from "@/ui/Confirm";
import { useNotify } from "@/ui/Toasts";

const IMAGES = ["jpg", "jpeg", "png", "gif", "bmp", "webp"];
const SLOT_FILTERS: FileFilter[] = [{ name: "Images", extensions: IMAGES }];
const ALBUM_FILTERS: FileFilter[] = [
  { name: "Photos et vidéos", extensions: [...IMAGES, "mp4", "m4v", "mov", "webm"] },
  { name: "Documents", extensions: ["pdf", "doc", "docx", "txt"] },
  { name: "Tous", extensions: ["*"] },
];

const fileName = (path: string) => path.split(/[\\/]/).at(-1);

export type Album = ReturnType<typeof useAlbum>;

/**
 * The attachments of one eye and all that changes them. The component is keyed by its file, side and
 * follow-up. `owner` is the name of the wearer whose album it is.
 */
export function useAlbum(target: AttachmentTarget, owner?: string | null) {
  const { fileId, side } = target;
  const shown = useShown();
  // Files added in turn may be refused once the fitter has gone on to another file or wearer: the toast then
  // says whose album it was.
  const notifyNow = useNotify();
  const notify: typeof notifyNow = (kind, title, detail, ...rest) =>
    notifyNow(kind, title, shown.current || !owner ? detail : detailNaming(owner, detail), ...rest);
  const ask = useAsk();
  // Read again at once: the same ones draw nothing more.
  const [attachments, setAttachments] = useState(() => lastAttachments(fileId, side));
  const [round, setRound] = useState(0);
  const [busy, setBusy] = useState(false);
  const reload = () => setRound((count) => count + 1);
  const report = (title: string) => (error: unknown) => notify("error", title, errorText(error));

  useEffect(() => {
    let wanted = true;
    readAttachments(fileId, side).then(
      (read) => wanted && setAttachments((shown) => sameAsBefore(shown, read)),
      console.error,
    );
    return () => {
      wanted = false;
    };
  }, [fileId, side, round]);

  useEffect(() => {
    if (attachments) keepAttachments(fileId, side, attachments);
  }, [fileId, side, attachments]);

  useEvent("phone-photo", (photo) => photo.fileId === fileId && photo.side === side && reload());

  async function add(paths: string[], label = "") {
    if (paths.length === 0) return;
    setBusy(true);
    const refusals: string[] = [];
    for (const sourcePath of paths) {
      await succeeded(add_attachment({ ...target, sourcePath, label }), "refusé").catch((error) =>
        refusals.push(`${fileName(sourcePath)} : ${errorText(error)}`),
      );
    }
    if (refusals.length > 0) {
      notify(
        "error",
        refusals.length > 1 ? "Fichiers non ajoutés" : "Fichier non ajouté",
        refusals.join("\n"),
      );
    }
    setBusy(false);
    reload();
  }

  async function paste(label: string | null = null) {
    if (busy) return;
    setBusy(true);
    await succeeded(paste_clipboard_image({ ...target, label })).then(reload, report("Image non collée"));
    setBusy(false);
  }

  async function remove({ id, filename }: AttachmentRecord) {
    const message = `${filename}\n\nLa copie conservée par Orvane sera supprimée.`;
    if (!(await ask({ title: "Supprimer ce fichier ?", message, confirmLabel: "Supprimer", danger: true })))
      return;
    await succeeded(delete_attachment(id)).then(
      () => setAttachments((all) => all?.filter((each) => each.id !== id)),
      report("Suppression impossible"),
    );
  }

  const comment = ({ id }: AttachmentRecord, label: string) =>
    succeeded(update_attachment_label(id, label)).then(
      () => setAttachments((all) => all?.map((each) => (each.id === id ? { ...each, label } : each))),
      report("Commentaire non enregistré"),
    );

  return {
    /** Newest first. Undefined until they are read. */
    attachments,
    busy,
    add,
    paste,
    remove,
    comment,
    pick: async () => add(await pickFiles("Ajouter des fichiers", ALBUM_FILTERS)),
    pickForSlot: async (label: string) => add(await pickFiles(label, SLOT_FILTERS, { single: true }), label),
    openOutside: ({ filePath }: AttachmentRecord) =>
      succeeded(open_attachment(filePath)).catch(report("Ouverture impossible")),
  };
}
