import { type EngineEye, requireMeasurement } from "../engine/eye";
import { intermediate, type RuleSet } from "../engine/rule";
import { atCornea } from "../measures/optics";

export const SPHERE_AT_CORNEA = intermediate("sphdvo");
export const CYLINDER_AT_CORNEA = intermediate("cyldvo");

const moved = (eye: EngineEye, power: number) => atCornea(power, requireMeasurement(eye, "vertexDistance"));

/** The refraction brought to the corneal plane, for rigid and soft lenses alike. */
export const VERTEX_RULES: RuleSet = {
  [SPHERE_AT_CORNEA]: { compute: ({ eye }) => moved(eye, requireMeasurement(eye, "sphere")) },
  [CYLINDER_AT_CORNEA]: {
    dependsOn: [SPHERE_AT_CORNEA],
    compute: ({ eye, value }) =>
      moved(eye, requireMeasurement(eye, "sphere") + requireMeasurement(eye, "cylinder")) -
      value(SPHERE_AT_CORNEA),
  },
};
