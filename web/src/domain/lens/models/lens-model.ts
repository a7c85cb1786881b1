import type { FluoMeridianSet } from "../back-surface/meridian";
import type { EngineEye } from "../engine/eye";
import { type ComputationDefinition, type ComputeOptions, LensComputation } from "../engine/lens-computation";
import { OrvaneError } from "../engine/orvane-error";
import { type LensInput, type Rule, ruleIn } from "../engine/rule";
import type { LensParameter, ParameterValues } from "../record/lens-record";
import type { LensFamily } from "../record/lens-type";
import type { LensModelDefinition } from "./definition";
import { ORTHOK_MODELS } from "./orthok/models";
import { RIGID_MODELS } from "./rigid/models";
import { SOFT_MODELS } from "./soft/models";

/** What a computation of each model reads, made once for the model: a lens is computed many times over. */
const computations = new WeakMap<LensModelDefinition, ComputationDefinition>();

function computationOf(definition: LensModelDefinition): ComputationDefinition {
  let computation = computations.get(definition);
  if (!computation) {
    const known = new Map<string, Rule>();
    computation = {
      ...definition,
      parametersToCompute: [...definition.mainParameters, ...(definition.extraComputed ?? [])],
      createRule(name) {
        let rule = known.get(name);
        if (!rule) {
          rule = ruleIn(definition.rules, name);
          known.set(name, rule);
        }
        return rule;
      },
    };
    computations.set(definition, computation);
  }
  return computation;
}

/** One computation of one model. It keeps its values between calls: make a new one for each lens. */
export class LensModel {
  readonly values: LensComputation;

  constructor(readonly definition: LensModelDefinition) {
    this.values = new LensComputation(computationOf(definition));
  }

  computeDependencies(
    input: LensInput,
    overrides?: ParameterValues,
    options?: ComputeOptions,
  ): LensParameter[] {
    return this.values.computeDependencies(this.withModelId(input), overrides, options);
  }

  /** The lens's back surface, or null for a soft lens. `keepComputed` goes on from `computeDependencies`. */
  computeFluoData(
    input: LensInput,
    {
      lastUpdated = null,
      keepComputed = false,
    }: { lastUpdated?: LensParameter | null; keepComputed?: boolean } = {},
  ): FluoMeridianSet | null {
    const { values } = this;
    const { fluoBuilder, mainParameters } = this.definition;
    if (!fluoBuilder) return null;

    values.setCreationOptions(lastUpdated);
    for (const name of fluoBuilder.needs) values.ensure(name);
    if (!keepComputed) {
      for (const name of mainParameters) values.ensure(name);
      values.loadLensParams(input, values.exposedParameters);
    }
    values.link();
    values.computeAllDirty(this.withModelId(input));
    return fluoBuilder.build(values);
  }

  private withModelId(input: LensInput): LensInput {
    return input.modelId ? input : { ...input, modelId: this.definition.id };
  }
}

const KNOWN: Record<LensFamily, [models: readonly LensModelDefinition[], kind: string]> = {
  orthok: [ORTHOK_MODELS, "ortho-K"],
  rigid: [RIGID_MODELS, "rigide"],
  soft: [SOFT_MODELS, "souple"],
};

/** A new computation of a model of this family, or throws an `OrvaneError` when the family has no such model. */
export function createLensModel(family: LensFamily, modelId: string): LensModel {
  const [known, kind] = KNOWN[family];
  const definition = known.find(({ id }) => id === modelId);
  if (!definition) throw new OrvaneError(`Modèle ${kind} inconnu : ${modelId}`);
  return new LensModel(definition);
}

interface ComputedLens {
  /** What the engine computed: the parameters that were given are not in it. */
  parameters: LensParameter[];
  fluo: FluoMeridianSet | null;
}

export type ExtraInput = Pick<LensInput, "material" | "preferences">;

/** Computes a lens and its back surface, or throws an `OrvaneError`. */
export const lensComputer =
  (family: LensFamily) =>
  (modelId: string, eye: EngineEye, params: ParameterValues = {}, extra: ExtraInput = {}): ComputedLens => {
    const model = createLensModel(family, modelId);
    const input = { modelId, eye, params, ...extra };
    const parameters = model.computeDependencies(input);
    return { parameters, fluo: model.computeFluoData(input, { keepComputed: true }) };
  };

export const compute_orthok_lens = lensComputer("orthok");
