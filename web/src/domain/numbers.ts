export const MINUS = "−";

export const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

export const finiteOrNull = (value: unknown): number | null => (isFiniteNumber(value) ? value : null);

export const clamp = (value: number, low: number, high: number): number =>
  Math.min(high, Math.max(low, value));

export const toRadians = (degrees: number): number => (degrees * Math.PI) / 180;

export const toDegrees = (radians: number): number => (radians * 180) / Math.PI;

/** Halves go away from zero: -0.125 gives -0.13. Never a negative zero. */
export function roundHalfAway(value: number, decimals = 0): number {
  const scale = 10 ** decimals;
  return (Math.sign(value) * Math.round(Math.abs(value) * scale)) / scale + 0;
}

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

/** A number as the fitter reads it: decimal comma, true minus sign, no sign on what shows as zero. */
export function formatNumber(value: number, decimals = 2, { signed, trim }: NumberFormat = {}): string {
  const fixed = Math.abs(value).toFixed(decimals);
  const digits = (trim ? String(Number(fixed)) : fixed).replace(".", ",");
  if (Number(fixed) === 0) return digits;
  if (value < 0) return MINUS + digits;
  return signed ? `+${digits}` : digits;
}

/** Reads what a fitter types: comma or point, either minus sign, blanks ignored. Null when it is no number. */
export function parseNumber(text: string): number | null {
  const plain = text.replace(/\s/g, "").replace(MINUS, "-").replace(",", ".");
  return /^[+-]?(\d+\.?\d*|\.\d+)$/.test(plain) ? Number(plain) + 0 : null;
}
