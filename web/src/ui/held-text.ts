import { useState } from "react";

/**
 * A text field that refuses some texts. A refused text stays in view and is never handed to `take`, so what
 * is kept stays the last text taken; its reason is given once the field is left, not while it is typed. A new
 * `kept` from elsewhere replaces a refused text still in view. Spread `input` on the field, whose `onChange`
 * gives the text itself.
 */
export function useHeldText(
  kept: string,
  problemOf: (text: string) => string | null,
  take: (text: string) => void,
) {
  const [refused, setRefused] = useState<{ typed: string; over: string } | null>(null);
  const [typing, setTyping] = useState(false);
  const value = refused?.over === kept ? refused.typed : kept;
  const problem = typing ? null : problemOf(value);
  const input = {
    value,
    "aria-invalid": problem !== null || undefined,
    onFocus: () => setTyping(true),
    onBlur: () => setTyping(false),
    onChange(typed: string) {
      const held = problemOf(typed) !== null;
      setRefused(held ? { typed, over: kept } : null);
      if (!held) take(typed);
    },
  };
  return { problem, input };
}
