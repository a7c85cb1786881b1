/** What one finding asks of a rigid lens: millimetres of total diameter and of base curve, or a word of advice. */
export interface Suggestion {
  source: string;
  otDelta?: number;
  r0Delta?: number;
  message?: string;
}

/** The step of the base curve, and how far it follows one step of diameter, mm. */
export const R0_STEP = 0.05;

export const MIN_DIAMETER = 8.5;
export const MAX_DIAMETER = 10.5;

export const messagesOf = (suggestions: readonly Suggestion[]): string[] =>
  suggestions.flatMap(({ message }) => message ?? []);

/** The suggestions whose condition holds, in order. */
export const applicable = (
  candidates: readonly (readonly [boolean | undefined, Suggestion])[],
): Suggestion[] => candidates.filter(([applies]) => applies).map(([, suggestion]) => suggestion);
