import { type LensRecord, parameterKey } from "@/domain/lens";
import { EYE, listOf } from "@/domain/lens/test-support";
import type { Change } from "./changes";
import { type ControlPatch, readControlEntry } from "./control-entry";
import type { Examination } from "./examination";

/** A lens from its id without the prefix, as "rigid:nerio_ds", and its values by key. */
export const lensOf = (id: string, values: Record<string, number>): LensRecord => ({
  model: `lens:${id}`,
  type: `lens:type:${id.split(":")[0]}`,
  parameters: listOf(values),
});

export const examine = (lens: LensRecord, given: ControlPatch & Partial<Examination> = {}): Examination => ({
  lens,
  eye: EYE,
  entry: readControlEntry(given),
  answers: {},
  settings: {},
  ...given,
});

export const byKey = (changes: readonly Change[]): Record<string, number> =>
  Object.fromEntries(changes.map(([name, value]) => [parameterKey(name), value]));
