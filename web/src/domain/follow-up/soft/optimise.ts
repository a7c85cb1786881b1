import { type Refraction, SOFT_FAMILIES } from "@/domain/lens";
import { formatNumber, hundredths } from "@/domain/numbers";
import { differs } from "../changes";
import { minusCylinderForm, type OverRefraction } from "../control-entry";
import { asRefraction, crossCylinders, onStep } from "../crossed-cylinders";
import { agreedDelta } from "../deltas";
import { POOR_COMPLIANCE } from "../questions";
import { adviseAddition, GO_MULTIFOCAL } from "./addition";
import type { SoftAnswers } from "./answers";
import { type SoftLens, softFamilyOf, toricPartner } from "./lens";

interface SoftChoice {
  lens: SoftLens;
  note?: string;
}

export interface SoftProposal {
  /** The best first. Never empty. */
  choices: SoftChoice[];
  otApplied: number;
  r0Applied: number;
  powerSkipped: boolean;
  messages: string[];
}

const R0_STEP = 0.3;
const MAX_ROTATION = 20;

/** Steps of base curve: flatter for a lens that moves too little. */
const LOOSENING = { good: 0, insufficient: 1, excessive: -1 };
const GROWTH = { good: 0, tooBig: -1, tooLittle: 1 };

function fitDeltas(model: string, answers: SoftAnswers, messages: string[]) {
  const { diameter = "good", mobility = "good", pushUp = "good" } = answers;
  const [offVertically, offHorizontally] = [answers.verticalCentering, answers.horizontalCentering].map(
    (centring) => centring?.endsWith("Unacceptable"),
  );
  // A lens that is off centre because it moves too much is tightened by its mobility, not enlarged.
  const growth = agreedDelta(
    [GROWTH[diameter], offVertically && mobility !== "excessive" ? 1 : 0, offHorizontally ? 1 : 0],
    "Les ajustements du diamètre total ne vont pas tous dans le même sens : contactez l'assistance technique.",
    messages,
  );
  const loosening = agreedDelta(
    [LOOSENING[mobility], LOOSENING[pushUp], answers.lookingUp === "fallsInferior" ? -1 : 0],
    "Les ajustements de r0 ne vont pas tous dans le même sens : contactez l'assistance technique.",
    messages,
  );
  return {
    otApplied: growth * (softFamilyOf(model) === "ilvot" ? 0.4 : 0.5),
    r0Applied: (loosening + growth) * R0_STEP,
  };
}

const powerOf = ({ sphere, cylinder = 0, axis = 0 }: SoftLens): Refraction => ({ sphere, cylinder, axis });

function newPower(lens: SoftLens, overRefraction: OverRefraction, rotation: number): Refraction {
  const { sphere, cylinder, axis } = crossCylinders(powerOf(lens), asRefraction(overRefraction), rotation);
  return { sphere: onStep(sphere, 0.25), cylinder: onStep(cylinder, 0.25), axis: onStep(axis, 5) || 180 };
}

function visionAdvice(lens: SoftLens, { sphere, add }: OverRefraction, { vl, vp }: SoftAnswers) {
  if (lens.addition === undefined) return [vp && sphere < 0.5 && add >= 0.75 && GO_MULTIFOCAL];
  const opening = "Si le centrage est bon : réfraction binoculaire maxi convexe.";
  return [
    vl &&
      `${opening} Si vous diminuez la puissance convexe sur l'œil VL, pensez à contrôler la VP en binoculaire.`,
    vp &&
      `${opening} Si vous augmentez la puissance convexe sur l'œil VP, pensez à contrôler la VL en binoculaire.`,
  ];
}

const sameFitAdvice = (answers: SoftAnswers, samePower: boolean) => [
  answers.discomfort &&
    samePower &&
    "Pour améliorer le confort, vous pouvez essayer un nouveau produit d'entretien ou contacter l'assistance technique.",
  answers.corneaHealthy === false && POOR_COMPLIANCE,
  answers.comfort === "bad" &&
    answers.wettability !== "bad" &&
    "Lentille bien adaptée mais inconfortable : contactez le service technique.",
];

function manufacturingAdvice({ model, diameter, r0 }: SoftLens) {
  const family = softFamilyOf(model);
  if (!family) return [];
  const { totalDiameters, baseCurves } = SOFT_FAMILIES[family];
  const [diameters, radii] = [totalDiameters, baseCurves].map((made) =>
    made.map((size) => formatNumber(size)),
  );
  return [
    !totalDiameters.includes(diameter) &&
      `ØT ${formatNumber(diameter)} hors des diamètres fabriqués (${diameters.join(", ")}) : contactez l'assistance technique.`,
    !baseCurves.includes(r0) &&
      `r0 ${formatNumber(r0)} hors des rayons fabriqués (${radii[0]} à ${radii.at(-1)}) : contactez l'assistance technique.`,
  ];
}

/** Half a dioptre of cylinder is made by no toric lens and ignored by no wearer: both ways are offered. */
function geometryChoices(
  plain: SoftLens,
  toric: boolean,
  power: Refraction,
  overCylinder: number,
): SoftChoice[] {
  const { cylinder, axis } = power;
  const partner = toricPartner(plain.model);
  const [sphericalModel, toricModel] = toric ? [partner, plain.model] : [plain.model, partner];
  if (cylinder >= -0.37) return [{ lens: { ...plain, model: sphericalModel ?? plain.model } }];
  if (cylinder < -0.62) return [{ lens: { ...plain, model: toricModel ?? plain.model, cylinder, axis } }];

  const offer = (model: string | undefined, values: Partial<SoftLens>, note: string) =>
    model === undefined ? [] : [{ lens: { ...plain, ...values, model }, note }];
  const sphere = hundredths(plain.sphere + (toric ? cylinder : overCylinder) / 2);
  const equivalent = offer(sphericalModel, { sphere }, "équivalent sphérique");
  const weakest = offer(toricModel, { cylinder: -0.75, axis }, "cyl −0,75");
  return toric ? [...weakest, ...equivalent] : [...equivalent, ...weakest];
}

/** The next soft lens, from the over-refraction and from how this one sits and moves. */
export function optimiseSoft(
  lens: SoftLens,
  typedOverRefraction: OverRefraction,
  answers: SoftAnswers,
): SoftProposal {
  const overRefraction = minusCylinderForm(typedOverRefraction);
  const contradictions: string[] = [];
  const { otApplied, r0Applied } = fitDeltas(lens.model, answers, contradictions);

  const toric = lens.cylinder !== undefined;
  const rotation = toric ? (answers.rotation ?? 0) : 0;
  const powerSkipped = Math.abs(rotation) > MAX_ROTATION && (answers.mobility ?? "good") !== "good";
  const power = powerSkipped
    ? powerOf(lens)
    : newPower(lens, overRefraction, answers.clockwise === false ? rotation : -rotation);
  const samePower = !differs(power.sphere, lens.sphere) && !differs(power.cylinder, lens.cylinder);
  const { addition, message } = adviseAddition(lens, overRefraction.add);

  const plain: SoftLens = {
    model: lens.model,
    diameter: hundredths(lens.diameter + otApplied),
    r0: hundredths(lens.r0 + r0Applied),
    sphere: power.sphere,
    addition,
  };
  const messages = [
    ...contradictions,
    powerSkipped &&
      "Rotation de plus de 20° avec une mobilité anormale : la puissance n'est pas recalculée, corrigez d'abord l'adaptation.",
    message,
    ...visionAdvice(lens, overRefraction, answers),
    ...(otApplied === 0 && r0Applied === 0 ? sameFitAdvice(answers, samePower) : []),
    answers.wettability === "bad" &&
      "Mouillabilité mauvaise : problème de matériau, contactez le service technique.",
    ...manufacturingAdvice(plain),
  ].filter((text) => typeof text === "string");

  return {
    choices: geometryChoices(plain, toric, power, overRefraction.cyl),
    otApplied,
    r0Applied,
    powerSkipped,
    messages: [...new Set(messages)],
  };
}
