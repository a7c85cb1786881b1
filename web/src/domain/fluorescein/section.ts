import { toRadians } from "@/domain/numbers";
import { sagAtPoint } from "./geometry";
import { settledSagAt, type TltMap } from "./tear-layer";

/** Depths in mm behind the corneal apex; NaN where there is no such surface. */
export interface SectionSample {
  /** Along the meridian, from the corneal centre. */
  position: number;
  cornea: number;
  lens: number;
}

/** The cut through the corneal centre along a meridian, from −`halfWidth` to +`halfWidth`. */
export function meridianSection(
  map: TltMap,
  meridianDeg: number,
  halfWidth: number,
  count = 240,
): SectionSample[] {
  const angle = toRadians(meridianDeg);
  return Array.from({ length: count }, (_, i) => {
    const position = halfWidth * ((2 * i) / (count - 1) - 1);
    const x = position * Math.cos(angle);
    const y = position * Math.sin(angle);
    return { position, cornea: sagAtPoint(map.cornea, x, y), lens: settledSagAt(map, x, y) };
  });
}
