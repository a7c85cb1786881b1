import { formatNumber } from "@/domain/numbers";
import {
  bandsOfRange,
  bandsTitle,
  COLOUR_STOPS,
  type DifferenceBands,
  type MapScale,
  type Range,
} from "@/domain/topography";
import styles from "./ColourBar.module.css";

interface BandBarProps {
  bands: DifferenceBands;
  width?: number | string;
  height?: number;
}

/** The bands of a difference map, from flattened to steepened. */
export function BandBar({ bands, width = 132, height = 10 }: BandBarProps) {
  return (
    <span className={styles.strip} style={{ width, height }} title={bandsTitle(bands)}>
      {bands.colors.map((colour) => (
        <span key={colour} style={{ background: colour }} />
      ))}
    </span>
  );
}

interface ColourBarProps {
  scale?: MapScale;
  range: Range;
  unit?: string;
  legend?: readonly [string, string];
}

const RAMP = `linear-gradient(to right, ${COLOUR_STOPS.join(", ")})`;

/** A map's colours with the values at both ends and in the middle. As wide as its container. */
export function ColourBar({ scale = "curvature", range, unit = "D", legend }: ColourBarProps) {
  const bands = scale === "difference" ? bandsOfRange(range) : null;
  const [low, high] = bands ? [-bands.max, bands.max] : range;
  const text = (value: number) =>
    `${formatNumber(value, 2, { trim: true, signed: scale !== "curvature" })} ${unit}`;
  return (
    <div className={styles.bar}>
      {bands ? (
        <BandBar bands={bands} width="100%" />
      ) : (
        <span className={styles.strip} style={{ background: RAMP }} />
      )}
      <div className={styles.values}>
        <span>
          <b>{text(low)}</b>
          {legend?.[0]}
        </span>
        <span>{text((low + high) / 2)}</span>
        <span>
          <b>{text(high)}</b>
          {legend?.[1]}
        </span>
      </div>
    </div>
  );
}
