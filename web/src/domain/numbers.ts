export const MINUS = "−";

export const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

export const finiteOrNull = (value: unknown): number | null => (isFiniteNumber(value) ? value : null);

export const clamp = (value: number, low: number, high: number): number =>
  Math.min(high, Math.max(low, value));

/** Rises smoothly from 0 at `from` to 1 at `to`, and stays level outside. */
export function smoothstep(from: number, to: number, value: number): number {
  const share = clamp((value - from) / (to - from), 0, 1);
  return share * share * (3 - 2 * share);
}

export const toRadians = (degrees: number): number => (degrees * Math.PI) / 180;

export const toDegrees = (radians: number): number => (radians * 180) / Math.PI;

/** Halves go away from zero: -0.125 gives -0.13. Never a negative zero. */
export function roundHalfAway(value: number, decimals = 0): number {
  const scale = 10 ** decimals;
  return (Math.sign(value) * Math.round(Math.abs(value) * scale)) / scale + 0;
}

/** A duration in seconds to the tenth, written with a point: 2050 ms gives "2.1", where 2.05 s would give "2.0". */
export const secondsText = (ms: number): string => (Math.round(ms / 100) / 10).toFixed(1);

/** Halves go towards plus infinity: -0.125 gives -0.12. Never a negative zero. */
export function roundHalfUp(value: number, decimals = 0): number {
  const scale = 10 ** decimals;
  return Math.round(value * scale) / scale + 0;
}

export interface NumberFormat {
  /** Shows "+" before a positive value. */
  signed?: boolean;
  /** Drops the zeros that end the decimals: "7,5" for 7.50. */
  trim?: boolean;
}

/**
 * The value times 10^decimals, as the decimal that it stands for: 0.295 gives 29.5, where binary
 * multiplication gives 29.4999…; a value is first read back to the 15 digits that a double holds. Round this
 * to round a decimal value, its halves being halves.
 */
export function decimalShift(value: number, decimals: number): number {
  const written = String(Number(value.toPrecision(15)));
  return written.includes("e") ? value * 10 ** decimals : Number(`${written}e${decimals}`);
}

/** "2 décimales au plus" for a value with more decimals than `places`. Null within them, or without `places`. */
export function placesProblem(value: number, places: number | undefined): string | null {
  if (places === undefined || Number.isInteger(decimalShift(value, places))) return null;
  return places === 1 ? "Une décimale au plus" : `${places} décimales au plus`;
}

/** The decimals of a size, its halves away from zero as on paper: 2.675 (2.67499… in binary) gives 2.68. */
const fixedDecimals = (size: number, decimals: number): string =>
  (Math.round(decimalShift(size, decimals)) / 10 ** decimals).toFixed(decimals);

/**
 * A value given to the hundredth, or a sum or difference of such values, back on the grid of hundredths
 * (halves away from zero, as it is shown). Compare through this, never the binary result: 8.00 − 7.80 is
 * 0.1999999999999993 once 7.80 comes out of a rounding, and falls short of 0.20.
 */
export const hundredths = (value: number): number => roundAsWritten(value, 2);

/**
 * A number read as it is written, rounded to these decimals, halves away from zero as on paper: a typed 8.075
 * (8.07499… in binary) gives 8.08, where `roundHalfAway` gives 8.07.
 */
export const roundAsWritten = (value: number, decimals: number): number =>
  (Math.sign(value) * Math.round(decimalShift(Math.abs(value), decimals))) / 10 ** decimals + 0;

/** A number as the fitter reads it: decimal comma, true minus sign, no sign on what shows as zero. */
export function formatNumber(value: number, decimals = 2, { signed, trim }: NumberFormat = {}): string {
  const fixed = fixedDecimals(Math.abs(value), decimals);
  const digits = (trim ? String(Number(fixed)) : fixed).replace(".", ",");
  if (Number(fixed) === 0) return digits;
  if (value < 0) return MINUS + digits;
  return signed ? `+${digits}` : digits;
}

/**
 * The decimals, `decimals` or more, at which two different values no longer read alike: Kf 11,004 refused
 * against a bound of 11 must not be written "11,00", nor Ks 7,904 beside Kf 7,90 "7,90". Six at most.
 */
export function tellingDecimals(
  value: number,
  other: number,
  decimals: number,
  format: NumberFormat = {},
): number {
  let places = decimals;
  while (places < 6 && formatNumber(value, places, format) === formatNumber(other, places, format))
    places += 1;
  return places;
}

/** A value refused for lying outside a range, written so that it never reads as the end it has passed. */
export function outsideText(
  value: number,
  { min, max }: { min: number; max: number },
  decimals: number,
  format: NumberFormat = {},
): string {
  const passed = value > max ? max : min;
  return formatNumber(value, tellingDecimals(value, passed, decimals, format), format);
}

/**
 * "Valeur attendue entre 5 et 11": what a value cell says of a number beyond its bounds. A range of one
 * value names it alone, "Valeur attendue : 9,8", and a range with one end that end: "Valeur attendue : au
 * moins 5".
 */
export function expectedRangeText(min?: number, max?: number): string {
  const text = (limit: number) => formatNumber(limit, 2, { trim: true });
  if (min !== undefined && min === max) return `Valeur attendue : ${text(min)}`;
  if (min !== undefined && max !== undefined) return `Valeur attendue entre ${text(min)} et ${text(max)}`;
  if (min !== undefined) return `Valeur attendue : au moins ${text(min)}`;
  if (max !== undefined) return `Valeur attendue : au plus ${text(max)}`;
  return "Valeur attendue";
}

const DIGIT = /\d/;

/**
 * What a fitter typed as it is read: blanks left out, "−" as "-" and a comma as a point ("− 2,5" gives "-2.5").
 * Blanks between two digits are kept, however many, so that "−2 5" reads as no number rather than as −25.
 */
export const plainNumberText = (text: string): string =>
  text
    .replace(/\s+/g, (blanks: string, at: number) =>
      DIGIT.test(text[at - 1] ?? "") && DIGIT.test(text[at + blanks.length] ?? "") ? blanks : "",
    )
    .replace(MINUS, "-")
    .replace(",", ".");

/**
 * Reads what a fitter types: comma or point, either minus sign, blanks ignored. Null when it is no number, or
 * none that a double holds: a run of digits so long that it reads as infinity, or as zero beside a digit that
 * is not.
 */
export function parseNumber(text: string): number | null {
  const plain = plainNumberText(text);
  if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(plain)) return null;
  const value = Number(plain) + 0;
  return Number.isFinite(value) && (value !== 0 || !/[1-9]/.test(plain)) ? value : null;
}

/** How many decimals a step is written with: 2 for 0.25. */
export const decimalsOf = (step: number): number => String(step).split(".")[1]?.length ?? 0;

export interface Stepping {
  step: number;
  /** Where the steps are counted from: 13.8 for 13.8, 14.3 and 14.8. Zero when absent. */
  origin?: number;
  min?: number;
  max?: number;
  /** Past one bound comes the other, as for an axis. */
  wrap?: boolean;
}

/** The next multiple of the step, counted from the origin, above or below a value, within the bounds. */
export function stepValue(
  value: number,
  direction: 1 | -1,
  { step, origin = 0, min, max, wrap }: Stepping,
): number {
  const steps = (value - origin) / step;
  const next = origin + (direction > 0 ? Math.floor(steps + 1e-9) + 1 : Math.ceil(steps - 1e-9) - 1) * step;
  const wraps = wrap && min !== undefined && max !== undefined && (next < min || next > max);
  const bounded = wraps ? (next > max ? min : max) : clamp(next, min ?? -Infinity, max ?? Infinity);
  return roundHalfAway(bounded, Math.max(decimalsOf(step), decimalsOf(origin)));
}
