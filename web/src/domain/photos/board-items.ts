import { DATE_PATTERNS, formatDate } from "../dates";
import {
  displayed_parameters,
  family_badge,
  type LensRecord,
  material_and_color_label,
  model_label,
} from "../lens";
import { SIDES, type Side } from "../side";
import { joinPresent } from "../text";
import type { Topography } from "../topography";
import { fileLabels, isCalculationKind, newestFirst, type WearerFiles } from "../visits";
import { type AttachmentRecord, isImage } from "./attachment";

// What the photodocumentation lists: a wearer's photos and topographies, visit by visit.

export interface BoardVisit {
  id: string;
  label: string;
  createdAt: string | null;
  local: boolean;
  parentId: string | null;
}

interface ItemBase {
  key: string;
  /** The visit at which it was taken. */
  visitId: string;
  /** The visit that holds it: a follow-up's photos lie in the album of its file. */
  source: string;
  side: Side;
}

export type PhotoItem = ItemBase & { kind: "photo"; label: string; filePath: string };
export type BoardItem = PhotoItem | (ItemBase & { kind: "topo"; topo: Topography });

/** Newest first. */
export function boardVisits(known: WearerFiles): BoardVisit[] {
  const labels = fileLabels(known);
  const platform = known.files.map(({ id, createdAt }) => ({
    id,
    label: labels.get(id) ?? "Dossier",
    createdAt: createdAt ?? null,
    local: false,
    parentId: null,
  }));
  const local = known.localFiles.map(({ id, createdAt, kind, motif, sourceFileId }) => ({
    id,
    label: joinPresent([labels.get(id) ?? "Suivi local", motif]),
    createdAt,
    local: true,
    parentId: isCalculationKind(kind) || kind === "vevuder" ? null : sourceFileId,
  }));
  return [...platform, ...local].sort(newestFirst);
}

/** Empty when the label already tells the day. */
export const visitDate = ({ label, createdAt }: BoardVisit): string =>
  label.includes(" du ") ? "" : formatDate(createdAt, DATE_PATTERNS.long);

export function visitCaption(visits: readonly BoardVisit[], id: string): string {
  const visit = visits.find((each) => each.id === id);
  if (!visit) return "";
  const parent = visits.find((each) => each.id === visit.parentId);
  return joinPresent([joinPresent([parent?.label, visit.label], " › "), visitDate(visit)]);
}

/** What one visit holds, eye by eye: the topography, then the photos. */
export function heldItems(
  source: string,
  visits: readonly BoardVisit[],
  topographies: Partial<Record<Side, Topography>>,
  attachments: readonly AttachmentRecord[],
): BoardItem[] {
  return SIDES.flatMap((side): BoardItem[] => {
    const photos = attachments
      .filter((attachment) => attachment.side === side && isImage(attachment))
      .map(
        ({ id, followupId, label, filename, filePath }): BoardItem => ({
          key: `photo:${id}`,
          kind: "photo",
          visitId: visits.find((visit) => visit.id === followupId)?.id ?? source,
          source,
          side,
          label: label || filename.replace(/\.[a-z][a-z0-9]*$/i, ""), // "Capture … 14.05.09" has no extension.
          filePath,
        }),
      );
    const topo = topographies[side];
    if (!topo?.points.length) return photos;
    return [{ key: `topo:${source}:${side}`, kind: "topo", visitId: source, source, side, topo }, ...photos];
  });
}

export interface HistoryBranch {
  visit: BoardVisit;
  eyes: { side: Side; items: BoardItem[] }[];
  children: HistoryBranch[];
}

/** The visits that have something to show, each under its parent. */
export function buildHistory(visits: readonly BoardVisit[], items: readonly BoardItem[]): HistoryBranch[] {
  const branch = (visit: BoardVisit): HistoryBranch[] => {
    const own = items.filter((item) => item.visitId === visit.id);
    const eyes = SIDES.map((side) => ({ side, items: own.filter((item) => item.side === side) }));
    const children = visits.filter((child) => child.parentId === visit.id).flatMap(branch);
    if (own.length === 0 && children.length === 0) return [];
    return [{ visit, eyes: eyes.filter((eye) => eye.items.length > 0), children }];
  };
  return visits.filter(({ parentId }) => !visits.some(({ id }) => id === parentId)).flatMap(branch);
}

/** From top to bottom. */
export const historyItems = (history: readonly HistoryBranch[]): BoardItem[] =>
  history.flatMap(({ eyes, children }) => [...eyes.flatMap((eye) => eye.items), ...historyItems(children)]);

export interface LensCaption {
  name: string;
  color: string;
  params: string;
  material: string | null;
}

export function lensCaption(lens: Partial<LensRecord> | null | undefined): LensCaption | null {
  if (!lens?.model) return null;
  const shown = displayed_parameters(lens.parameters).slice(0, 4);
  return {
    name: model_label(lens.model),
    color: family_badge(lens.model, lens.type).color,
    params: joinPresent(shown.map(({ label, value }) => `${label} ${value}`)),
    material: material_and_color_label(lens.material, lens.color),
  };
}
