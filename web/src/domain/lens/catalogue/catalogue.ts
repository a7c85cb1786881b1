import { PARAM, parameterName } from "../record/lens-record";
import { LENS_FAMILIES, type LensFamily, modelIdOf } from "../record/lens-type";
import type { ParameterKey } from "../record/parameter-table";
import { DIAMETER_BOUNDS } from "./data/diameter-bounds";
import { JUBRA_ROWS } from "./data/jubra";
import { NERIO_ROWS } from "./data/nerio";
import { ORTHOK_ROWS } from "./data/orthok";
import { OTHER_RIGID_ROWS } from "./data/other-rigid";
import { POWER_BOUNDS } from "./data/power-bounds";
import { RADIUS_BOUNDS } from "./data/radius-bounds";
import { keysOf, type ModelRows, type ParameterBounds } from "./data/rows";
import { SOFT_ROWS } from "./data/soft";
import { SOLANCE_ROWS } from "./data/solance";

/** A model the fitter can choose. Parameters go by their full names. */
export interface CatalogueEntry {
  id: string;
  label: string;
  family: LensFamily;
  /** These define the lens and must be given. */
  main: readonly string[];
  publicSecondary: readonly string[];
  /** Shown to the maker's staff only. */
  tavrelisSecondary: readonly string[];
  bounds: Readonly<Record<string, ParameterBounds>>;
}

const ROWS: Record<LensFamily, ModelRows> = {
  orthok: ORTHOK_ROWS,
  rigid: { ...JUBRA_ROWS, ...NERIO_ROWS, ...SOLANCE_ROWS, ...OTHER_RIGID_ROWS },
  soft: SOFT_ROWS,
};

const BOUNDS = Object.entries({ ...DIAMETER_BOUNDS, ...RADIUS_BOUNDS, ...POWER_BOUNDS }).flatMap(
  ([key, rows]) =>
    rows.map(({ bounds, models }) => ({ name: parameterName(key), bounds, models: keysOf(models) })),
);

const boundsOf = (key: string) =>
  Object.fromEntries(
    BOUNDS.filter(({ models }) => models.includes(key)).map(({ name, bounds }) => [name, bounds]),
  );

const namesOf = (keys: ParameterKey[] = []) => keys.map((key) => PARAM[key]);

const entriesOf = (family: LensFamily): CatalogueEntry[] =>
  Object.entries(ROWS[family]).map(([key, row]) => ({
    id: modelIdOf(family, key),
    label: row.label,
    family,
    main: namesOf(row.main),
    publicSecondary: namesOf(row.secondary),
    tavrelisSecondary: namesOf(row.staff),
    bounds: boundsOf(key),
  }));

/** Every model, in the order of the tables. */
export const catalogue_entries: readonly CatalogueEntry[] = LENS_FAMILIES.flatMap(entriesOf);

const BY_ID = new Map(catalogue_entries.map((entry) => [entry.id, entry]));

let sorted: readonly CatalogueEntry[] | null = null;

/** Every model, sorted by label: on first use, since making a French collator takes the window a while. */
export function catalogue(): readonly CatalogueEntry[] {
  if (!sorted) {
    const collator = new Intl.Collator("fr", { numeric: true });
    sorted = [...catalogue_entries].sort((a, b) => collator.compare(a.label, b.label));
  }
  return sorted;
}

export const catalogue_entry = (id: string | null | undefined): CatalogueEntry | null =>
  BY_ID.get(id ?? "") ?? null;

export const catalogue_by_family = (family: LensFamily): CatalogueEntry[] =>
  catalogue().filter((entry) => entry.family === family);
