import { useState } from "react";
import {
  type ControlPatch,
  type ControlWork,
  canBeControlled,
  concludeEye,
  type Examination,
  type EyeAnswers,
  type FormKey,
  type FormSettings,
  mergePatches,
  patchEntry,
} from "@/domain/follow-up";
import type { JsonObject } from "@/domain/json";
import type { BySide } from "@/domain/side";
import type { EyeEntry } from "./entry";

interface Typed {
  answers: EyeAnswers;
  control?: ControlPatch;
  settings: FormSettings;
  /** The fitter has answered or changed something since the window opened. */
  touched?: boolean;
}

export type EyeWork = ReturnType<typeof useEyeWork>;

/** What the fitter has typed about one eye since the window opened, and the lens it leads to. */
export function useEyeWork(given: EyeEntry | undefined, saved: EyeAnswers | undefined, tavrelis: boolean) {
  const [{ answers, control, settings, touched = false }, setTyped] = useState<Typed>({
    answers: saved ?? {},
    settings: {},
  });
  const entry = patchEntry(given?.control, control);
  const exam: Examination | null =
    given?.lens && canBeControlled(given.lens)
      ? { lens: given.lens, eye: given.eye, detected: given.detected, entry, answers, settings, tavrelis }
      : null;
  const change = (patch: (typed: Typed) => Partial<Typed>) =>
    setTyped((typed) => ({ ...typed, ...patch(typed), touched: true }));
  return {
    entry,
    control,
    touched,
    exam,
    outcome: exam && concludeEye(exam),
    remember: (form: FormKey, patch: JsonObject) =>
      change(({ answers }) => ({ answers: { ...answers, [form]: { ...answers[form], ...patch } } })),
    toControl: (patch: ControlPatch) => change(({ control }) => ({ control: mergePatches(control, patch) })),
    adjust: (patch: FormSettings) => change(({ settings }) => ({ settings: { ...settings, ...patch } })),
  };
}

/** What is handed back to be stored. */
export const workOf = ({ OD, OG }: BySide<EyeWork>): ControlWork => ({
  answers: { OD: OD.outcome?.answers, OG: OG.outcome?.answers },
  control: { OD: OD.control, OG: OG.control },
});
