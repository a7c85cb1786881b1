import { lengthProblem } from "@/domain/text";
import { useReportProblem } from "./field-problems";
import { useHeldText } from "./held-text";

/**
 * A typed text held to `limit` characters. A longer one stays whole in its field with its count ("412
 * caractères : 400 au plus") and is handed to `onChange` only once it fits, so that nothing is kept cut or too
 * long; the enclosing form is told at once, with the field's `name` ("Observations (412 caractères : 400 au
 * plus)"), and holds back the action that would use it. `otherProblem` refuses a text that fits in the same way. `field` goes on the control.
 */
export function useLimitedText(
  name: string,
  value: string,
  limit: number,
  onChange: (text: string) => void,
  /** What else refuses a text that fits, such as an address that is none. */
  otherProblem: (text: string) => string | null = () => null,
) {
  const problemOf = (text: string) => lengthProblem(text, limit) ?? otherProblem(text);
  const { problem, input } = useHeldText(value, problemOf, onChange);
  const over = problemOf(input.value);
  useReportProblem(over && `${name} (${over})`);
  return { problem, field: input };
}
