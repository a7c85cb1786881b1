import { keysOf } from "../catalogue/data/rows";
import { type LensFamily, modelIdOf } from "../record/lens-type";

interface Suggestion {
  model: string;
  /** The rank, from 1. */
  order: number;
  isCalculable: boolean;
}

export interface TreeResult {
  listName: string | null;
  suggestions: Suggestion[];
  /** False when the tree could not decide and offers the whole family. */
  isTreeSuccess: boolean;
}

export const modelIdsOf = (family: LensFamily, list: string): string[] =>
  keysOf(list).map((key) => modelIdOf(family, key));

export const ranked = (models: readonly string[]): Suggestion[] =>
  models.map((model, index) => ({ model, order: index + 1, isCalculable: true }));
