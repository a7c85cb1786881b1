import { addDays, endOfDay } from "date-fns";
import { roundAsWritten } from "../numbers";
import { SIDES } from "../side";
import { joinPresent } from "../text";
import {
  landingText,
  MADE_DIAMETERS_TEXT,
  MATERIAL_LABELS,
  millimetresText,
  powerText,
  SHAPE_LABELS,
  stepText,
} from "./labels";
import {
  FLATTEST_STEP,
  isLarge,
  isMadeDiameter,
  type OrderLens,
  STEEPEST_STEP,
  sagRange,
  type ZurudIvuri,
} from "./lens";
import type { VevuderRecord } from "./record";

const EXCHANGE_DAYS = 180;

/** The last moment at which the maker exchanges a lens. */
export const exchangeDeadline = (orderedAt: Date): Date => endOfDay(addDays(orderedAt, EXCHANGE_DAYS));

/** Made thinner than a tenth of a millimetre or thicker than a millimetre, a scleral lens is no longer one. */
export const CENTER_THICKNESS = { min: 100, max: 1000 } as const;

export const ZURUDIVURI_MAX_DEPTH = 700;

/** The relief lies on the lens: its width, and its distance from the centre, go no further than the edge. */
export const zurudIvuriReach = (diameter: number): number => diameter / 2;

// A stored record holds what was written in it: its selects' values are checked as its numbers are.
const isMadeStep = (step: number) => Number.isInteger(step) && step >= STEEPEST_STEP && step <= FLATTEST_STEP;

/** Whether a value is a whole number within these bounds: µm and degrees go onto the order line as they are. */
const wholeWithin = (value: number, min: number, max: number) =>
  Number.isInteger(value) && value >= min && value <= max;

/** Whether a value is a whole number of these steps: powers are made in quarters, the near zone in halves. */
const onSteps = (value: number, step: number) => Number.isInteger(roundAsWritten(value / step, 6));

/** Why the maker would refuse this lens. */
export function orderProblems(lens: OrderLens): string[] {
  const { sag, dualSag, cylinder, zurudIvuri, centerThickness } = lens;
  const diameter = millimetresText(lens.diameter);
  const reach = zurudIvuriReach(lens.diameter);
  const { min, max } = sagRange(lens.diameter);
  const checks: [failed: boolean, problem: string][] = [
    [!isMadeDiameter(lens.diameter), `Ø ${diameter} mm hors gamme (${MADE_DIAMETERS_TEXT}).`],
    [sag === null, "Flèche à renseigner."],
    [sag !== null && (sag < min || sag > max), `Flèche hors plage pour Ø ${diameter} (${min} à ${max} µm).`],
    [!Object.keys(SHAPE_LABELS).includes(lens.shape), `Forme ${lens.shape} : prolate ou oblate.`],
    [lens.shape === "oblate" && !isLarge(lens.diameter), `Pas de version oblate en ${diameter} mm.`],
    [
      ![lens.apsH, lens.apsV].every(isMadeStep),
      `APS hors plage (${stepText(STEEPEST_STEP)} à ${stepText(FLATTEST_STEP)}).`,
    ],
    [Math.abs(lens.sphere) > 20, "Sphère hors plage (−20,00 à +20,00)."],
    [
      ![lens.sphere, cylinder, lens.addition].every((power) => onSteps(power, 0.25)),
      "Puissances par pas de 0,25 : Sph, Cyl et Add.",
    ],
    [lens.addition < 0 || lens.addition > 4, "Addition hors plage (0,00 à +4,00)."],
    [
      lens.addition !== 0 && lens.nearZone !== null && !onSteps(lens.nearZone, 0.5),
      "Zone VP par pas de 0,5 mm.",
    ],
    [
      lens.addition !== 0 && lens.nearZone !== null && (lens.nearZone < 1 || lens.nearZone > 3),
      "Zone VP hors plage (1,0 à 3,0 mm).",
    ],
    [
      !Object.keys(MATERIAL_LABELS).includes(lens.material),
      `Matériau ${lens.material} : la VevUder se fait en Boston XO ou XO2.`,
    ],
    [cylinder !== 0 && (cylinder > -0.5 || cylinder < -9), "Cylindre hors plage (−0,50 à −9,00)."],
    [cylinder !== 0 && !wholeWithin(lens.axis, 0, 180), "Axe du cylindre : nombre entier de 0 à 180°."],
    [
      (sag !== null && !Number.isInteger(sag)) || !Number.isInteger(dualSag),
      "Flèche et Double flèche en µm entiers.",
    ],
    [
      dualSag < 0 || (sag !== null && sag + dualSag > max),
      "Double flèche : le méridien profond dépasse la plage de flèche.",
    ],
    [
      centerThickness !== null &&
        (centerThickness < CENTER_THICKNESS.min || centerThickness > CENTER_THICKNESS.max),
      `Épaisseur centrale hors plage (${CENTER_THICKNESS.min} à ${CENTER_THICKNESS.max} µm).`,
    ],
    [centerThickness !== null && !Number.isInteger(centerThickness), "Épaisseur centrale en µm entiers."],
    [
      zurudIvuri !== null && zurudIvuri.depth > ZURUDIVURI_MAX_DEPTH,
      `ZurudIvuri : ${ZURUDIVURI_MAX_DEPTH} µm de profondeur au maximum.`,
    ],
    [
      zurudIvuri !== null &&
        (!wholeWithin(zurudIvuri.depth, 0, Infinity) || !wholeWithin(zurudIvuri.axis, 0, 360)),
      "ZurudIvuri : profondeur en µm entiers, axe en degrés entiers de 0 à 360°.",
    ],
    [
      zurudIvuri !== null && zurudIvuri.width > reach,
      `ZurudIvuri : ${millimetresText(reach)} mm de largeur au maximum sur Ø ${diameter}.`,
    ],
    [
      zurudIvuri !== null && zurudIvuri.decentration > reach,
      `ZurudIvuri : ${millimetresText(reach)} mm du centre au maximum sur Ø ${diameter}.`,
    ],
    [
      zurudIvuri !== null && lens.apsH === lens.apsV && cylinder === 0,
      "ZurudIvuri : la lentille doit être stabilisée (APS torique ou torique avant).",
    ],
  ];
  return checks.filter(([failed]) => failed).map(([, problem]) => problem);
}

function sagPart({ sag, dualSag }: OrderLens): string | null {
  if (sag === null) return null;
  return dualSag ? `flèche ${sag} / ${sag + dualSag} µm (Double flèche ${dualSag})` : `flèche ${sag} µm`;
}

function powerPart({ sphere, cylinder, axis, addition, nearZone }: OrderLens): string {
  const parts = [`Sph ${sphere ? powerText(sphere) : "Plan"}`];
  if (cylinder) parts.push(`Cyl ${powerText(cylinder)} à ${axis}°`);
  if (addition) parts.push(`Add ${powerText(addition)}`);
  if (addition && nearZone) parts.push(`(zone VP ${millimetresText(nearZone)} mm)`);
  return parts.join(" ");
}

const zurudIvuriPart = ({ depth, width, axis, decentration }: ZurudIvuri) =>
  `ZurudIvuri ${depth} µm × ${millimetresText(width)} mm à ${axis}°, ${millimetresText(decentration)} mm du centre`;

/** The lens on one line, as the maker's order form takes it. */
export const orderLine = (lens: OrderLens): string =>
  joinPresent([
    `VevUder Ø ${millimetresText(lens.diameter)} ${lens.shape}`,
    sagPart(lens),
    `APS ${landingText(lens)}`,
    powerPart(lens),
    `Boston ${lens.material}`,
    lens.centralStiffening && "Renfort central",
    lens.centerThickness ? `épaisseur ${lens.centerThickness} µm` : null,
    lens.wettingCoat && "Traitement mouillant",
    lens.zurudIvuri && zurudIvuriPart(lens.zurudIvuri),
  ]);

/** Why the sheet may not be copied or marked as ordered: each problem of an eye's order, named with its eye. */
export const sheetProblems = ({ eyes }: VevuderRecord): string[] =>
  SIDES.flatMap((side) => {
    const order = eyes[side].order;
    return order ? orderProblems(order).map((problem) => `${side} : ${problem}`) : [];
  });

/** One line for each eye that has an order. */
export const orderSheet = ({ eyes }: VevuderRecord): string[] =>
  SIDES.flatMap((side) => (eyes[side].order ? `${side} : ${orderLine(eyes[side].order)}` : []));
