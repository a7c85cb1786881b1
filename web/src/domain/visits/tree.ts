import type { WearerFiles } from "./files";
import { isCalculationKind, isControlKind, isFollowupKind, LOCAL_KIND_LABELS, type LocalKind } from "./kinds";

/** A consultation: a platform file, a platform follow-up or a local file. */
export interface Visit {
  id: string;
  /** Empty when it is not known. */
  createdAt: string;
  local: boolean;
  kind: LocalKind | null;
  followUps: number;
  followUpOf: string | null;
  motif: string | null;
  label: string;
}

/** A platform file known by its id and label alone: no date, no follow-up, no motif. */
export const bareVisit = (id: string, label: string): Visit => ({
  id,
  createdAt: "",
  local: false,
  kind: null,
  followUps: 0,
  followUpOf: null,
  motif: null,
  label,
});

/** A first file and its follow-ups, oldest first. */
export interface VisitFamily {
  root: Visit;
  children: Visit[];
}

/** Dates compare as texts; a missing one comes first. */
export function oldestFirst(a: { createdAt?: string | null }, b: { createdAt?: string | null }): number {
  const [first, second] = [a.createdAt ?? "", b.createdAt ?? ""];
  return Number(first > second) - Number(first < second);
}

export const newestFirst: typeof oldestFirst = (a, b) => oldestFirst(b, a);

export const isLocalControl = ({ local, kind }: Visit): boolean => local && isControlKind(kind);

/** A first file, which may be given a name of its own. Controls get theirs in the visit dialog. */
export const isRenamable = ({ local, kind, followUpOf }: Visit): boolean =>
  local ? isCalculationKind(kind) || kind === "vevuder" : !followUpOf;

const kindLabel = (kind: LocalKind | null): string => LOCAL_KIND_LABELS[kind ?? "control"] ?? "Suivi";

function visitsOf({ files, localFiles }: WearerFiles): Visit[] {
  const blank = { kind: null, followUps: 0, followUpOf: null, motif: null, label: "" };
  return [
    ...files.map(({ id, createdAt, lastFollowUp, followUpOf }) => ({
      ...blank,
      id,
      createdAt: createdAt ?? "",
      local: false,
      followUps: lastFollowUp ?? 0,
      followUpOf: followUpOf ?? null,
    })),
    ...localFiles.map(({ id, createdAt, kind, motif }) => ({
      ...blank,
      id,
      createdAt,
      local: true,
      kind,
      motif,
    })),
  ].sort(oldestFirst);
}

/** The first file of a chain of sources, however long: a control is often made from the one before. */
function rootFinder({ files, localFiles }: WearerFiles, visits: readonly Visit[]): (id: string) => string {
  const order = new Map(visits.map(({ id }, at) => [id, at]));
  const parents = new Map([
    ...files.map((file) => [file.id, file.followUpOf] as const),
    ...localFiles.map((file) => [file.id, isFollowupKind(file.kind) ? file.sourceFileId : null] as const),
  ]);
  return (id) => {
    const chain = new Set<string>();
    for (let at = id; ; ) {
      chain.add(at);
      const parent = parents.get(at);
      if (!parent || !order.has(parent)) return at;
      if (chain.has(parent)) {
        // Files that are each other's source: the oldest of the loop stands first, whichever one the climb began at.
        const loop = [...chain].slice([...chain].indexOf(parent));
        return loop.reduce((first, other) =>
          (order.get(other) ?? 0) < (order.get(first) ?? 0) ? other : first,
        );
      }
      at = parent;
    }
  };
}

function rootLabel(root: Visit, platformNumber: number): string {
  if (root.local) return kindLabel(root.kind);
  return root.followUpOf ? `Suivi ${root.followUps}` : `Dossier ${platformNumber}`;
}

function childLabel(child: Visit, elders: readonly Visit[], name: string | undefined): string {
  if (!child.local) return `Suivi Orvane ${child.followUps}`;
  if (!isControlKind(child.kind)) return kindLabel(child.kind);
  const number = elders.filter(isLocalControl).length + 1;
  return name || `Contrôle ${number}${child.kind === "optimisation" ? " · optimisation" : ""}`;
}

/** A wearer's files in families, oldest first, each file with its label. */
export function buildVisitTree(wearerFiles: WearerFiles): VisitFamily[] {
  const visits = visitsOf(wearerFiles);
  const rootOf = rootFinder(wearerFiles, visits);
  const nameOf = ({ id }: Visit) => wearerFiles.names?.[id]?.trim();

  const families = new Map<string, VisitFamily>();
  let platformRoots = 0;
  for (const root of visits.filter(({ id }) => rootOf(id) === id)) {
    // Numbered among first files only, as every sentence names them: a follow-up standing alone takes none.
    if (!root.local && !root.followUpOf) platformRoots += 1;
    const label = nameOf(root) || rootLabel(root, platformRoots);
    families.set(root.id, { root: { ...root, label }, children: [] });
  }
  for (const child of visits.filter(({ id }) => !families.has(id))) {
    const elders = families.get(rootOf(child.id))?.children;
    elders?.push({ ...child, label: childLabel(child, elders, nameOf(child)) });
  }
  return [...families.values()];
}

/** Family by family, each root before its children: the order of "previous" and "next". */
export const flattenVisits = (families: readonly VisitFamily[]): Visit[] =>
  families.flatMap(({ root, children }) => [root, ...children]);

export const familyOf = (families: readonly VisitFamily[], id: string | null | undefined) =>
  families.find(({ root, children }) => root.id === id || children.some((child) => child.id === id));
