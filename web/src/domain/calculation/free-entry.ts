import {
  defaultMaterial,
  type LensFamily,
  lastSegment,
  lens_problems,
  type MaterialContext,
  materialKeptFor,
  relatedId,
} from "../lens";
import { type BySide, bySide, otherSide, SIDES, type Side } from "../side";
import { type EnteredLens, type EyeRecord, eyeOf } from "../visits";
import { formNumber, type NewCalcDraft } from "./measure-forms";

/** One eye's lens as it is typed by hand. */
export type LensEntry = Required<EnteredLens>;

/** Where a free entry is saved: on this workstation, or as a new platform file. */
export type EntryTarget = "local" | "orvane";

export const EMPTY_ENTRY: LensEntry = { family: null, model: null, material: null, color: null, values: {} };

/** The model whose materials are offered for this one. */
export const materialSourceOf = (model: string): string => relatedId(model) ?? model;

/** A fellow eye that has no type yet takes the same one. Values typed so far stay. */
export function chooseEntryFamily(
  entries: BySide<LensEntry>,
  side: Side,
  family: LensFamily | null,
): BySide<LensEntry> {
  const reset = (entry: LensEntry) => ({ ...EMPTY_ENTRY, family, values: entry.values });
  const fellow = entries[otherSide(side)];
  return {
    ...entries,
    [side]: reset(entries[side]),
    [otherSide(side)]: fellow.family ? fellow : reset(fellow),
  };
}

/**
 * Keeps the material if the model is made in it, with its tint where the model offers that tint for it (else
 * the tint is left to choose, as on the eye card); a model not made in it takes its default material and tint.
 */
export function chooseEntryModel(
  entry: LensEntry,
  model: string,
  side: Side,
  context: MaterialContext,
): LensEntry {
  const source = materialSourceOf(model);
  // A rigid material is the same whether a model names it single-vision or multifocal.
  const kept = materialKeptFor(source, entry.material, entry.color);
  const { material = null, color = null } = kept ?? defaultMaterial(source, side, context) ?? {};
  return { ...entry, model, material, color };
}

/** The right eye's lens for the left one. An ortho-K pair keeps two tints, so that the wearer tells them apart. */
export function copyRightEntry(right: LensEntry, leftContext: MaterialContext): LensEntry {
  const usual =
    right.family === "orthok" && right.model ? defaultMaterial(right.model, "OG", leftContext) : null;
  const inUsualMaterial = usual && lastSegment(right.material ?? "") === lastSegment(usual.material);
  return inUsualMaterial ? { ...right, color: usual.color } : right;
}

export const entryProblems = ({ model, values }: LensEntry, staff: boolean): string[] =>
  model ? lens_problems(model, values, staff) : [];

/** Why the entered lenses cannot become a platform file. Null when they can. */
export function platformRefusal(entries: BySide<LensEntry>, online: boolean): string | null {
  const sidesWhere = (test: (entry: LensEntry, model: string) => unknown) =>
    SIDES.filter((side) => entries[side].model && test(entries[side], entries[side].model)).join(", ");
  const incomplete = sidesWhere(({ material, color }) => !material || !color);
  const borrowing = sidesWhere((_, model) => relatedId(model));

  if (!online) return "Connectez-vous à Orvane pour y créer le dossier.";
  if (incomplete) return `Matériau et teinte à choisir (${incomplete}) pour créer le dossier sur Orvane.`;
  if (borrowing)
    return `Orvane ne connaît pas les matériaux de ce modèle (${borrowing}) : enregistrez sur ce poste.`;
  return null;
}

/**
 * Which eyes are presbyopic, for the default materials of a free entry: by the additions typed in the
 * calculation that the entry takes the place of, else by those of the wearer's file shown. A file of
 * another wearer, still shown while this one opens, tells nothing of this wearer.
 */
export function entryPresbyopia(
  fromCalc: Pick<NewCalcDraft, "od" | "og"> | undefined,
  shown: { eyes: readonly EyeRecord[] } | null | undefined,
): BySide<boolean> {
  const additionOf = (side: Side) =>
    fromCalc
      ? formNumber(side === "OD" ? fromCalc.od.addition : fromCalc.og.addition)
      : eyeOf(shown?.eyes, side)?.addition;
  return bySide((side) => (additionOf(side) ?? 0) > 0);
}
