import type { JsonObject } from "@/domain/json";
import type { BySide } from "@/domain/side";
import type { ControlPatch } from "./control-entry";

/** The forms of the control window, in the order that a summary shows them. */
export const FORMS = ["vmx", "soft", "solance", "lrpg", "rigid"] as const;
export type FormKey = (typeof FORMS)[number];

/** What each form of one eye has stored: its answers, and their `summary` rows. */
export type EyeAnswers = Partial<Record<FormKey, JsonObject>>;

/** The `optimAnswers` of a control's document. */
export type OptimAnswers = Partial<BySide<EyeAnswers>>;

/** What the control window hands back. */
export interface ControlWork {
  answers: OptimAnswers;
  control: Partial<BySide<ControlPatch>>;
}

/** One answer in words. Forms store these, so that a summary needs none of their rules. */
export interface AnswerRow {
  group: string;
  label: string;
  value: string;
}
