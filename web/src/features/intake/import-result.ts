import type { ImportReply } from "@/core/commands/import";
import { errorText } from "@/core/invoke";
import { creationFailureTitle } from "@/domain/intake";
import { joinPresent } from "@/domain/text";
import type { Notify } from "@/ui/Toasts";

const SIDE_NAMES: Partial<Record<string, string>> = { right: "OD", od: "OD", left: "OG", og: "OG" };

/** The exams that were not imported, then the warnings. */
const import_reply_lines = ({ topographies = [], warnings = [] }: ImportReply): string[] => [
  ...topographies
    .filter(({ success }) => !success)
    .map(({ eye, error }) => `Topographie ${SIDE_NAMES[eye] ?? eye} : ${error || "échec"}`),
  ...warnings,
];

interface ResultTitles {
  ok: string;
  partial: string;
  fail: string;
}

/** Tells the fitter what an import did. True when something now exists on the platform: it must not be tried again. */
export function handleImportResult(notify: Notify, reply: ImportReply, titles: ResultTitles): boolean {
  const done = Boolean(reply.success || reply.created?.wearer || reply.created?.file);
  const lines = import_reply_lines(reply);
  const text = joinPresent([reply.error || reply.message, ...lines], "\n");
  if (!done) notify("error", creationFailureTitle(text, titles.fail), text || "Erreur inconnue");
  else if (!reply.success || lines.length > 0) notify("info", titles.partial, text);
  else notify("success", titles.ok, reply.fileUrl && "Le dossier est enregistré sur Orvane.");
  return done;
}

/** Tells a creation that the core refused; one that may have been made is not titled as not made. */
export function reportCreationFailure(notify: Notify, error: unknown, title: string): void {
  const text = errorText(error);
  notify("error", creationFailureTitle(text, title), text);
}
