// The reverse-geometry lens that K and P describe. Its central radius is K + 0.6, and its zones end at the
// semi-chords 3.3 (optical), 4 (reverse), 4.5 and 5 mm (alignment).

import { formatNumber } from "@/domain/numbers";
import { apicalRadiusThrough } from "../../back-surface/conic";
import { OrvaneError } from "../../engine/orvane-error";

const { sqrt } = Math;

const K_OFFSET = 0.6;
const STEEPEST = 5.5;
const FLATTEST = 10.5;

const centralSag = (r: number) =>
  r - sqrt(r ** 2 - 3.3 ** 2) + sqrt((r - 1.2) ** 2 - 3.3 ** 2) - sqrt((r - 1.2) ** 2 - 4 ** 2);

const alignmentSag = (r: number) =>
  sqrt((r - 0.15) ** 2 - 4 ** 2) -
  sqrt((r - 0.15) ** 2 - 4.5 ** 2) +
  sqrt((r - 0.45) ** 2 - 4.5 ** 2) -
  sqrt((r - 0.45) ** 2 - 5 ** 2);

/** The radius whose zones drop by `target`. The steps of the search are the platform's: they decide roundings. */
function invert_sag(target: number, secondZone = false): number {
  const sag = secondZone ? alignmentSag : centralSag;
  const [least, most] = [sag(FLATTEST), sag(STEEPEST)];
  if (!(target >= least && target <= most)) {
    const range = `[${formatNumber(least, 4)} ; ${formatNumber(most, 4)}]`;
    throw new OrvaneError(`Flèche ${formatNumber(target, 4)} mm hors de la plage calculable ${range}`, 500);
  }
  const tooFlat = (radius: number) => target >= sag(radius);

  let radius = FLATTEST;
  while (tooFlat(radius)) radius -= 0.1;
  do radius += 0.005;
  while (!tooFlat(radius));
  do radius -= 0.0002;
  while (tooFlat(radius));
  return radius - 0.0002;
}

/** The K whose lens has this sag at 4 mm. */
export const kForSag = (sag: number): number => invert_sag(sag) - K_OFFSET;

/** The P whose alignment zones drop by this much between 4 and 5 mm. */
export const pForDrop = (drop: number): number => invert_sag(drop, true) - K_OFFSET;

/** The sag at 4 mm of the cornea that a lens of this K fits. */
export const lensSagAt4 = (k: number): number => centralSag(k + K_OFFSET) - 0.008;

export function lensSagAt5(sagAt4: number, p: number): number {
  const inner = (p + 0.45) ** 2;
  const outer = (p + 0.15) ** 2;
  return sagAt4 + sqrt(inner - 16) - sqrt(inner - 4.5 ** 2) + sqrt(outer - 4.5 ** 2) - sqrt(outer - 25);
}

/** The apical radius of the conic that has these two sags. */
export const lensRadius = (sagAt4: number, sagAt5: number): number =>
  apicalRadiusThrough(4, sagAt4, 5, sagAt5);
