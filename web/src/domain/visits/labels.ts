import { type Day, formatDate } from "../dates";
import { joinPresent } from "../text";
import type { ControlTopo } from "./document";
import { firstFiles, type WearerFiles } from "./files";
import { LOCAL_KIND_LABELS } from "./kinds";
import { buildVisitTree, isLocalControl, oldestFirst, type VisitFamily } from "./tree";
import { dayOfText, instantOfDay } from "./visit-dates";

/** " du 3 mars", or nothing without a date. */
function ofDay(date: string | null): string {
  const day = formatDate(date, "d MMMM");
  return day && ` du ${day}`;
}

/** How each file is named in a sentence: "Dossier 2", "Dossier 1 · Suivi 2", "Contrôle 1 du 3 mars". */
export function fileLabels({ files, localFiles, names = {} }: WearerFiles): Map<string, string> {
  const labels = new Map<string, string>();
  const give = (id: string, label: string) => labels.set(id, names[id]?.trim() || label);

  for (const [place, { id }] of firstFiles(files).sort(oldestFirst).entries())
    give(id, `Dossier ${place + 1}`);
  // A follow-up is named after the file it follows, which may itself be a follow-up listed after it.
  const platform = new Map(files.map((file) => [file.id, file]));
  const climbing = new Set<string>();
  const followUpLabel = (id: string): string | undefined => {
    const file = platform.get(id);
    if (labels.has(id) || !file?.followUpOf || climbing.has(id)) return labels.get(id);
    climbing.add(id);
    give(id, joinPresent([followUpLabel(file.followUpOf), `Suivi ${file.lastFollowUp ?? 0}`]));
    return labels.get(id);
  };
  for (const { id } of files) followUpLabel(id);

  const children = buildVisitTree({ files, localFiles }).flatMap((family) => family.children);
  const controls = new Map(children.filter(isLocalControl).map(({ id, label }) => [id, label]));
  for (const { id, kind, createdAt } of localFiles) {
    give(id, (controls.get(id) ?? LOCAL_KIND_LABELS[kind ?? "control"] ?? "Contrôle") + ofDay(createdAt));
  }
  return labels;
}

/**
 * The title that a control of this family would get on a day: the one the tree gives it once it is dated so, by
 * its time among the others. A day other than today is stored at noon, after that day's morning controls and
 * before its afternoon ones. `exceptId` is the control being redated, which keeps its time while its day stays.
 */
export function automaticControlName(family: VisitFamily | undefined, day: Day, exceptId?: string): string {
  const controls = (family?.children ?? []).filter(isLocalControl);
  const redated = controls.find(({ id }) => id === exceptId);
  const createdAt = redated && dayOfText(redated.createdAt) === day ? redated.createdAt : instantOfDay(day);
  const earlier = controls.filter((child) => child !== redated && oldestFirst(child, { createdAt }) < 0);
  return `Contrôle ${earlier.length + 1}`;
}

/** "Topographie du 3 mars · TMS-4". */
export const controlTopoText = ({ captureDate, topographer }: ControlTopo): string =>
  joinPresent([`Topographie${ofDay(captureDate)}`, topographer]);

/**
 * Where the measures of a record come from: "Mesures du Dossier 1 · Suivi 3", and ", et du Dossier 1 pour
 * l'ortho-K" when its ortho-K eyes took the untreated cornea of the series' first file.
 */
export function measuresLabel(
  fileLabel: (id: string | null | undefined) => string | null,
  sourceId: string | null | undefined,
  corneaFrom?: string | null,
): string {
  const label = `Mesures du ${fileLabel(sourceId) ?? "dossier"}`;
  return corneaFrom ? `${label}, et du ${fileLabel(corneaFrom) ?? "premier dossier"} pour l'ortho-K` : label;
}
