export const LOCAL_KIND_LABELS = {
  vevuder: "VevUder",
  "vevuder-control": "Contrôle VevUder",
  calcul: "Calcul local",
  saisie: "Saisie libre",
  renewal: "Renouvellement",
  optimisation: "Optimisation",
  control: "Contrôle",
} as const;

/** What a local file is. One that was stored without a kind is a control. */
export type LocalKind = keyof typeof LOCAL_KIND_LABELS;

type StoredKind = LocalKind | null | undefined;

export const isLocalId = (fileId: string | null | undefined): boolean => !!fileId?.startsWith("local_");

export const isVevuderKind = (kind: StoredKind): boolean => kind === "vevuder" || kind === "vevuder-control";

export const isCalculationKind = (kind: StoredKind): boolean => kind === "calcul" || kind === "saisie";

/** Controls, optimisations and renewals: they take over the lenses of another file. */
export const isFollowupKind = (kind: StoredKind): boolean => !isVevuderKind(kind) && !isCalculationKind(kind);

export const isControlKind = (kind: StoredKind): boolean =>
  !kind || kind === "control" || kind === "optimisation";

/** "local_" and the time in milliseconds, or the first free one after it. */
export function newLocalId(taken: readonly { id: string }[], now = Date.now()): string {
  const id = `local_${now}`;
  return taken.some((file) => file.id === id) ? newLocalId(taken, now + 1) : id;
}
