import type { SummaryRow } from "../follow-up";
import { formatNumber, isFiniteNumber, type NumberFormat } from "../numbers";

/** A row without a value is dropped when its section is sent. */
export const row = (
  label: string,
  value: string | null | undefined | false,
  alert?: boolean,
): SummaryRow => ({
  label,
  value: value || "",
  alert,
});

type Maybe = number | null | undefined;

export const fixed = (value: Maybe, decimals = 2, format?: NumberFormat): string =>
  isFiniteNumber(value) ? formatNumber(value, decimals, format) : "";

export const signed = (value: Maybe): string => fixed(value, 2, { signed: true });

export const withUnit = (value: Maybe, unit: string): string =>
  isFiniteNumber(value) ? formatNumber(value, 1, { trim: true }) + unit : "";
