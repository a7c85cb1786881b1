import { type ImportReply, importGroupsOf, new_file_and_import } from "@/core/commands/import";
import { add_note } from "@/core/commands/notes";
import type { CalculationFile } from "@/domain/intake";
import { originNote } from "@/domain/lens";

const isNoted = (fileId: string, content: string, author: string): Promise<boolean> =>
  add_note(fileId, content, author, true).then(
    ({ success }) => success,
    () => false,
  );

/**
 * Creates the platform file, with a private note on where its measures came from. What was left out comes
 * first among the reply's warnings. Rejects when no file was created.
 */
export async function sendFile(
  wearerId: string,
  file: CalculationFile,
  author: string,
): Promise<ImportReply> {
  const reply = await new_file_and_import({
    wearerId,
    groups: importGroupsOf(file.exams),
    refractionOd: file.refraction.OD,
    refractionOg: file.refraction.OG,
    keratometryOd: file.keratometry.OD,
    keratometryOg: file.keratometry.OG,
    lenses: file.lenses,
    topoOrigin: file.topoOrigin,
  });
  const lines = [...file.lines];
  const note = originNote(file.origins);
  if (reply.fileId && note && !(await isNoted(reply.fileId, note, author)))
    lines.push("Note pour les AT non ajoutée au dossier en ligne");
  return { ...reply, warnings: [...lines, ...(reply.warnings ?? [])] };
}
