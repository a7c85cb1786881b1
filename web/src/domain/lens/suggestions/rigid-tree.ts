import { decimalShift, hundredths, isFiniteNumber } from "@/domain/numbers";
import { catalogue_entries } from "../catalogue/catalogue";
import { DEFAULT_MATERIAL_INDEX } from "../catalogue/rigid-materials";
import type { EngineEye } from "../engine/eye";
import {
  cornealCylinder,
  cylinderAtCornea,
  radiusForCylinder,
  residualVector,
  vectorCylinder,
} from "../measures/optics";
import { calculable_model } from "../models/calculable-models";
import { round_to_step, roundHalfEven } from "../record/rounding";
import { wearerAge } from "./age";
import {
  type Category,
  LISTS_BY_CATEGORY,
  type ListVariant,
  RIGID_LISTS,
  type RigidList,
} from "./rigid-lists";
import { modelIdsOf, ranked, type TreeResult } from "./suggestion";

interface RigidTreeInput {
  eye?: EngineEye | null;
  age?: number | null;
  birthDate?: string | null;
  /** The fitter's preferred families, each by the preference's value or id. */
  singleVisionFamily?: string | null;
  multifocalFamily?: string | null;
  cornealRefractionIndex?: number;
  materialRefractionIndex?: number;
}

const REQUIRED = [
  "sphere",
  "cylinder",
  "refractionAxis",
  "addition",
  "vertexDistance",
  "kParameter",
  "steepKParameter",
  "keratometryAxis",
] as const;

type MeasuredEye = EngineEye & Record<(typeof REQUIRED)[number], number>;

const isMeasured = (eye: EngineEye): eye is MeasuredEye => REQUIRED.every((key) => isFiniteNumber(eye[key]));

const VARIANTS: { variant: ListVariant; value: string; id: string }[] = [
  {
    variant: "nerioAsXl",
    value: "single_vision:model:nerio_as_xl",
    id: "5B0E7A42-91D6-4C38-A7F1-0D64C2E98B13",
  },
  { variant: "nerioDs", value: "single_vision:model:nerio_ds", id: "E3194F6D-27B8-4A05-9C72-B81F5D30A6C4" },
  {
    variant: "solanceProgDs",
    value: "multifocal:model:solance_prog_ds",
    id: "7D62C1A9-F40B-4E87-B35D-96A0E7142FC8",
  },
  {
    variant: "solanceProgAs",
    value: "multifocal:model:solance_prog_as",
    id: "A48B35E0-6C1F-4D92-8E07-3F5BD9C1627A",
  },
];

/** By corneal toricity, then lens toricity. Each pair: for a low and for a high internal astigmatism. */
const BANDS: { below: number; lowLens: [Category, Category]; highLens: [Category, Category] }[] = [
  { below: 0.25, lowLens: ["A", "A"], highLens: ["B", "A"] },
  { below: 0.3, lowLens: ["C", "D"], highLens: ["B", "E"] },
  { below: 0.4, lowLens: ["F", "H"], highLens: ["G", "G"] },
  { below: Number.POSITIVE_INFINITY, lowLens: ["I", "J"], highLens: ["I", "K"] },
];

const INTERNAL_LIMIT = -0.75;

/** Null for an internal astigmatism right on the limit, which is neither low nor high. */
function categoryOf(eye: MeasuredEye, input: RigidTreeInput): Category | null {
  const { kParameter: kf, steepKParameter: ks } = eye;
  const cylinder = cylinderAtCornea(eye.sphere, eye.cylinder, eye.vertexDistance);
  const correcting = radiusForCylinder(kf, cylinder, input.materialRefractionIndex ?? DEFAULT_MATERIAL_INDEX);
  const lensToricity = hundredths(round_to_step(kf, 0.05) - round_to_step(correcting, 0.05));
  const cornealToricity = roundHalfEven(decimalShift(kf - ks, 2)) / 100;
  const internal = vectorCylinder(
    residualVector(
      { cylinder, axis: eye.refractionAxis },
      { cylinder: cornealCylinder(kf, ks, input.cornealRefractionIndex), axis: eye.keratometryAxis },
    ),
  );

  const band = BANDS.find(({ below }) => cornealToricity < below);
  if (!band || internal === INTERNAL_LIMIT || Number.isNaN(internal)) return null;
  return (lensToricity < 0.2 ? band.lowLens : band.highLens)[internal > INTERNAL_LIMIT ? 0 : 1];
}

function inPreferredOrder(list: RigidList, preference: string | null | undefined): string {
  const named = VARIANTS.find(({ value, id }) => preference === value || preference?.toUpperCase() === id);
  return (named && list[named.variant]) ?? list.standard;
}

const completeList = (): TreeResult => ({
  listName: "CompleteList",
  suggestions: catalogue_entries
    .filter(({ family }) => family === "rigid")
    .map(({ id }) => id)
    .sort()
    .map((model) => ({ model, order: 1, isCalculable: calculable_model(model) !== null })),
  isTreeSuccess: false,
});

export function suggest_rigid_models(input: RigidTreeInput, { now }: { now?: Date } = {}): TreeResult {
  const eye = input.eye ?? {};
  if (!isMeasured(eye)) return completeList();
  const age = input.age ?? wearerAge(input.birthDate, now);
  const category = categoryOf(eye, input);
  if (!category) return completeList();

  const vision = eye.addition < 0.75 ? "singleVision" : "multifocal";
  const listName = LISTS_BY_CATEGORY[category][age < 26 && eye.myopiaControl ? "myopiaControl" : vision];
  const models = inPreferredOrder(RIGID_LISTS[listName], input[`${vision}Family`]);
  return { listName, suggestions: ranked(modelIdsOf("rigid", models)), isTreeSuccess: true };
}
