import { hundredths, isFiniteNumber } from "@/domain/numbers";
import { type EngineEye, eye_from_measures } from "../engine/eye";
import { OrvaneError } from "../engine/orvane-error";
import { meanK } from "../measures/keratometry";
import type { RawMeasures } from "../measures/measures";
import { compute_orthok_lens } from "../models/lens-model";
import { type LensParameter, PARAM, parameterValue } from "../record/lens-record";
import { wearerAge } from "./age";
import { ORTHOK_LISTS } from "./orthok-lists";
import { MYOPIA_CONTROL_GEOMETRY, STAFF_ROLE } from "./preferences";
import { modelIdsOf, ranked, type TreeResult } from "./suggestion";

type ListName = keyof typeof ORTHOK_LISTS;

export interface OrthoKTreeInput {
  eye?: EngineEye | null;
  age?: number | null;
  birthDate?: string | null;
  role?: string | null;
  distantVisionDominant?: boolean;
  /** The fitter's preferred myopia-control geometry. */
  geometry?: string | null;
}

/** Computes a toric lens for the eye. Only its P and Pp are looked at. */
type ToricityProbe = (eye: EngineEye) => LensParameter[];

const FITTER_ROLES = [STAFF_ROLE, "optician", "ophthalmologist", "subsidiary", "subsidiary_user", "adapter"];

const probeWithVodo: ToricityProbe = (eye) =>
  compute_orthok_lens("lens:orthok:vmxt", eye, {
    [PARAM.totalDiameter]: 10.6,
    [PARAM.kParameter]: 7.35,
    [PARAM.steepKParameter]: 7.1,
    [PARAM.mParameter]: 7,
    [PARAM.cParameter]: 1.25,
  }).parameters;

/** Whether the alignment zone needs two radii 0.15 mm apart or more. Null when the probe fails. */
function needsToricLens(eye: EngineEye, probe: ToricityProbe): boolean | null {
  try {
    const parameters = probe(eye);
    const [flat, steep] = [PARAM.pParameter, PARAM.steepPParameter].map((name) => {
      const value = parameterValue(parameters, name);
      if (value === null) throw new OrvaneError(`${name} absent du calcul de toricité`, 500);
      return value;
    });
    return hundredths(flat - steep) >= 0.15;
  } catch {
    return null;
  }
}

export const orthok_toricity = (measures: RawMeasures): boolean | null =>
  meanK(measures) === null ? null : needsToricLens(eye_from_measures(measures, true), probeWithVodo);

/** The staff are also offered the opposite geometry for spheres within a dioptre of plano. */
function listBySphere(sphere: number, staff: boolean, child: boolean): ListName {
  if (sphere > 0) return staff && sphere <= 1 ? "List_VMXH_VMXM_VMXDuruzuzodo" : "ListVMXH";
  if (staff && sphere > -1) return child ? "List_VMXDuruzuzodo_VMXM_VMXH" : "List_VMXM_VMXDuruzuzodo_VMXH";
  return child && sphere >= -4 ? "List_VMXDuruzuzodo_VMXM" : "List_VMXM_VMXDuruzuzodo";
}

function singleVisionList(input: OrthoKTreeInput, sphere: number, now?: Date): ListName | null {
  if (!FITTER_ROLES.includes(input.role ?? "")) return null;
  const age = input.age ?? wearerAge(input.birthDate, now);
  const geometry = input.geometry ?? MYOPIA_CONTROL_GEOMETRY.none;
  if (age < 17 && !Object.values<string>(MYOPIA_CONTROL_GEOMETRY).includes(geometry)) return null;
  return listBySphere(
    sphere,
    input.role === STAFF_ROLE,
    age < 15 && geometry !== MYOPIA_CONTROL_GEOMETRY.vmxm,
  );
}

const PRESBYOPIC_LISTS = {
  myopic: {
    staff: { distance: "List_VMXM_VMXMNear", near: "List_VMXMNear_VMXM_VMXDuruzuzodo" },
    others: { distance: "ListVMXM", near: "List_VMXMNear_VMXM" },
  },
  hyperopic: {
    staff: { distance: "List_VMXH_VMXHNear", near: "List_VMXHNear_VMXH" },
    others: { distance: "ListVMXH", near: "List_VMXHNear_VMXH" },
  },
} as const;

function presbyopicList({ role, distantVisionDominant }: OrthoKTreeInput, sphere: number): ListName {
  const lists =
    PRESBYOPIC_LISTS[sphere < 0 ? "myopic" : "hyperopic"][role === STAFF_ROLE ? "staff" : "others"];
  return distantVisionDominant ? lists.distance : lists.near;
}

const modelsOf = (list: ListName | null) => (list ? modelIdsOf("orthok", ORTHOK_LISTS[list]) : []);

const toricFirst = (models: string[]) =>
  models.map((model, index) => models[index % 2 === 0 ? index + 1 : index - 1] ?? model);

export function suggest_orthok_models(
  input: OrthoKTreeInput | null | undefined,
  { now, toricityProbe = probeWithVodo }: { now?: Date; toricityProbe?: ToricityProbe } = {},
): TreeResult {
  if (!input) throw new OrvaneError("suggest_orthok_models: inputs cannot be null");
  const fallback = { listName: null, suggestions: ranked(modelsOf("CompleteList")), isTreeSuccess: false };

  const eye = input.eye ?? {};
  if (!isFiniteNumber(eye.addition) || !isFiniteNumber(eye.sphere)) return fallback;
  const oblate = (eye.eccentricity ?? 0) < 0 || (eye.steepEccentricity ?? 0) < 0;
  if (oblate && !input.role?.includes(STAFF_ROLE)) return fallback;

  const models = modelsOf(
    eye.addition <= 0.5 ? singleVisionList(input, eye.sphere, now) : presbyopicList(input, eye.sphere),
  );
  const toric = needsToricLens(eye, toricityProbe);
  if (toric === null) return fallback;
  return { listName: null, suggestions: ranked(toric ? toricFirst(models) : models), isTreeSuccess: true };
}
