import { isFiniteNumber } from "@/domain/numbers";
import { type EngineEye, requireMeasurement } from "../engine/eye";
import { atCornea } from "../measures/optics";
import { round_to_step } from "../record/rounding";
import { lenientWearerAge } from "./age";
import { SOFT_LISTS } from "./soft-lists";
import { modelIdsOf, ranked } from "./suggestion";

type SoftListName = keyof typeof SOFT_LISTS;

interface SoftTreeInput {
  eye?: EngineEye | null;
  birthDate?: string | null;
  today?: Date;
  /** Overrides the eye's own flag. */
  myopiaControl?: boolean;
  distantVisionDominant?: boolean;
}

interface SoftTreeResult {
  suggestionsName: SoftListName;
  models: { name: string; order: number; isCalculable: boolean }[];
  isTreeSuccess: boolean;
  missingParameters: string[];
  theoricCylinder: number | null;
  /** Null when the tree did not need it. */
  age: number | null;
}

/** What the tree needs, and the word that reports each as missing. */
const REQUIRED = [
  ["addition", "addition"],
  ["sphere", "sphere"],
  ["cylinder", "cylindre"],
  ["vertexDistance", "vertexDistance"],
] as const;

/** Each row: the lists for a negligible cylinder, for one of −0.50, and for a stronger one. */
const SINGLE_VISION = {
  youngMyope: ["ListZymSovraS", "ListZymSovraSZymTorSovraT", "ListZymTorSovraTZymSovraS"],
  myopiaControl: ["ListSovraSZym", "ListSovraSZymSovraTZymTor", "ListSovraTZymTorSovrasZym"],
  other: ["ListSovraS", "ListSovraSSovraT", "ListSovraTSovraS"],
} as const;

const MULTIFOCAL = {
  distance: {
    spherical: "ListDODEVSovraDisSovraNearDOREVASovraTorDisSovraTorNear",
    toric: "ListDOREVASovraTorDisSovraTorNearDODEVSovraDisSovraNear",
  },
  near: {
    spherical: "ListDODEVSovraNearSovraDisDOREVASovraTorNearSovraTorDis",
    toric: "ListDOREVASovraTorNearSovraTorDisDODEVSovraNearSovraDis",
  },
} as const;

/** The cylinder left to correct once the lens's sphere is on its step. */
function theoreticalCylinder(eye: EngineEye): number {
  const sphere = requireMeasurement(eye, "sphere");
  const vertexDistance = requireMeasurement(eye, "vertexDistance");
  const power = atCornea(sphere, vertexDistance);
  const cylinder = atCornea(sphere + requireMeasurement(eye, "cylinder"), vertexDistance) - power;
  return round_to_step(power + cylinder - round_to_step(power, 0.25), 0.25);
}

function singleVisionList(
  sphere: number,
  cylinder: number,
  age: number,
  myopiaControl: boolean,
): SoftListName {
  const column = cylinder <= -0.75 ? 2 : cylinder === -0.5 ? 1 : 0;
  if (sphere < 0 && age < 26) return SINGLE_VISION.youngMyope[column];
  return SINGLE_VISION[sphere < 0 && myopiaControl ? "myopiaControl" : "other"][column];
}

const resultFor = (list: SoftListName, details: Partial<SoftTreeResult>): SoftTreeResult => ({
  suggestionsName: list,
  models: ranked(modelIdsOf("soft", SOFT_LISTS[list])).map(({ model, ...rank }) => ({
    name: model,
    ...rank,
  })),
  isTreeSuccess: list !== "CompleteList",
  missingParameters: [],
  theoricCylinder: null,
  age: null,
  ...details,
});

export function suggest_soft_models(input: SoftTreeInput): SoftTreeResult {
  const { eye } = input;
  if (!eye) return resultFor("CompleteList", { missingParameters: ["eye"] });
  const missingParameters = REQUIRED.filter(([key]) => !isFiniteNumber(eye[key])).map(([, word]) => word);
  if (missingParameters.length > 0) return resultFor("CompleteList", { missingParameters });

  const theoricCylinder = theoreticalCylinder(eye);
  if (requireMeasurement(eye, "addition") >= 0.75) {
    const lists = MULTIFOCAL[input.distantVisionDominant ? "distance" : "near"];
    return resultFor(theoricCylinder <= -0.75 ? lists.toric : lists.spherical, { theoricCylinder });
  }
  const age = lenientWearerAge(input.birthDate, input.today);
  const myopiaControl = input.myopiaControl ?? eye.myopiaControl ?? false;
  const list = singleVisionList(requireMeasurement(eye, "sphere"), theoricCylinder, age, myopiaControl);
  return resultFor(list, { theoricCylinder, age });
}
