import {
  CALCULABLE_MODELS,
  compute_first_lens,
  LENS_FAMILIES,
  minimal_fixed_parameters,
  model_parameters,
  parameterValues,
  suggest_models,
} from "@/domain/lens";
import { medianMs } from "../support/timing";

const EYE = {
  kFlat: 7.83,
  kSteep: 7.52,
  keratoAxis: 10,
  eccentricity: 0.52,
  hvid: 11.7,
  sphere: -3.25,
  cylinder: -1.75,
  axis: 15,
  addition: 1.5,
  conePosition: "centered",
};

/** The page's clock is coarse, so each run repeats the work. */
const REPEATS = 20;

/** The median time of the case that takes longest. */
async function slowestMs(cases: (() => unknown)[], repeats = REPEATS): Promise<number> {
  const times: number[] = [];
  for (const work of cases) times.push(await medianMs(9, () => Array.from({ length: repeats }, work)));
  return Math.max(...times) / repeats;
}

function firstLens(modelId: string) {
  const { lens, error } = compute_first_lens(modelId, EYE);
  if (!lens) throw new Error(`${modelId}: ${error}`);
  return lens;
}

/** The hardest lens to reproduce: every parameter of the model is off its computed value. */
function retouchedLens(modelId: string) {
  const computed = parameterValues(firstLens(modelId).parameters);
  return {
    parameters: model_parameters(modelId).map((name) => ({ name, value: (computed[name] ?? 0) + 0.3 })),
  };
}

export default async function measureLensEngine() {
  const models = CALCULABLE_MODELS.map(({ id }) => id);
  return {
    firstLens: await slowestMs(models.map((id) => () => firstLens(id))),
    bothEyes: await slowestMs(
      LENS_FAMILIES.map(
        (family) => () => [EYE, EYE].map((eye) => firstLens(suggest_models(family, eye).models[0])),
      ),
    ),
    minimalFixed: await slowestMs(
      models.map((id) => {
        const lens = retouchedLens(id);
        return () => minimal_fixed_parameters(id, EYE, lens);
      }),
      1,
    ),
  };
}
