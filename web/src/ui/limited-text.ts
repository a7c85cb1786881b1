import { useState } from "react";
import { lengthProblem } from "@/domain/text";
import { useReportProblem } from "./field-problems";

/**
 * A typed text held to `limit` characters. A longer one stays whole in its field with its count ("412
 * caractères : 400 au plus") and is handed to `onChange` only once it fits, so that nothing is kept cut or too
 * long; the enclosing form is told, and holds back the action that would use it. A new `value` from elsewhere
 * replaces it. `field` goes on the control.
 */
export function useLimitedText(value: string, limit: number, onChange: (text: string) => void) {
  const [over, setOver] = useState<{ typed: string; on: string } | null>(null);
  const text = over?.on === value ? over.typed : value;
  const problem = lengthProblem(text, limit);
  useReportProblem(problem);
  function change(typed: string) {
    const tooLong = lengthProblem(typed, limit) !== null;
    setOver(tooLong ? { typed, on: value } : null);
    if (!tooLong) onChange(typed);
  }
  return { problem, field: { value: text, onChange: change, "aria-invalid": problem !== null || undefined } };
}
