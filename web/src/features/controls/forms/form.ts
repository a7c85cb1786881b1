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
}
