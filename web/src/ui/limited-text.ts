import { lengthProblem } from "@/domain/text";
import { useReportProblem } from "./field-problems";
import { useHeldText } from "./held-text";

/**
 * A typed text held to `limit` characters. A longer one stays whole in its field with its count ("412
 * caractères : 400 au plus") and is handed to `onChange` only once it fits, so that nothing is kept cut or too
 * long; the enclosing form is told at once, with the field's `name` ("Observations (412 caractères : 400 au
 * plus)"), and holds back the action that would use it. `field` goes on the control.
 */
export function useLimitedText(name: string, value: string, limit: number, onChange: (text: string) => void) {
  const { problem, input } = useHeldText(value, (text) => lengthProblem(text, limit), onChange);
  const over = lengthProblem(input.value, limit);
  useReportProblem(over && `${name} (${over})`);
  return { problem, field: input };
}
