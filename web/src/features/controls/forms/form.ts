import type { ControlPatch, Examination, FormSettings } from "@/domain/follow-up";
import type { JsonObject } from "@/domain/json";

/** A form holds no state: it shows an examination, and says what the fitter changes in it. */
export interface FormProps {
  exam: Examination;
  /** Stores these answers of the form, over those it has. */
  remember(answers: JsonObject): void;
  /** Writes to the visit's over-refraction and slit lamp, which the forms share. */
  toControl(patch: ControlPatch): void;
  adjust(settings: FormSettings): void;
  /** The nights that the dates allow since the first fitting, when they are known. */
  nightsAllowed: number | null;
}

/** For a form that keeps its answers in one object: stores a change laid over the answers it has. */
export const answerer =
  <Answers extends object>(answers: Answers, remember: FormProps["remember"]) =>
  (patch: Answers) =>
    remember({ answers: { ...answers, ...patch } });
