import { isFiniteNumber } from "@/domain/numbers";
import type { LensParameter, ParameterValues } from "../record/lens-record";
import { round_to_decimals, round_to_step } from "../record/rounding";
import { OrvaneError } from "./orvane-error";
import type { LensInput, NodeValues, Rule } from "./rule";

export interface ParameterLists {
  mainParameters: readonly string[];
  publicSecondaryParameters: readonly string[];
  tavrelisSecondaryParameters: readonly string[];
}

export interface ComputationDefinition extends ParameterLists {
  parametersToCompute: readonly string[];
  createRule: (name: string) => Rule;
}

export interface ComputeOptions {
  /** The parameter that the fitter has just changed: all that depends on it is recomputed, even if fixed. */
  lastUpdated?: LensParameter | null;
  ignoreLensParams?: boolean;
}

interface Node {
  name: string;
  rule: Rule;
  raw: number;
  dirty: boolean;
  dependents: Set<Node>;
  /** The nodes of `rule.dependsOn`, once the node is linked. */
  dependencies: Node[] | null;
  /** The latest pass of `computeInOrder` that reached the node. */
  pass: number;
  lastUpdated: LensParameter | null;
}

/** The parameters that a lens of the model shows, listed once for each model. */
const exposedLists = new WeakMap<ComputationDefinition, readonly string[]>();

function exposedParametersOf(definition: ComputationDefinition): readonly string[] {
  let exposed = exposedLists.get(definition);
  if (!exposed) {
    exposed = [
      ...definition.mainParameters,
      ...definition.publicSecondaryParameters,
      ...definition.tavrelisSecondaryParameters,
    ];
    exposedLists.set(definition, exposed);
  }
  return exposed;
}

/**
 * The graph of one lens's rules. A node is dirty until it is computed or given a value.
 * Failures are thrown as `OrvaneError` and undo nothing: the failing node stays dirty.
 */
export class LensComputation implements NodeValues {
  readonly exposedParameters: readonly string[];
  private readonly nodes = new Map<string, Node>();
  /** The nodes in the order they were made, of which the first `linked` have their dependencies recorded. */
  private readonly made: Node[] = [];
  private linked = 0;
  private passes = 0;
  private lastUpdated: LensParameter | null = null;

  constructor(private readonly definition: ComputationDefinition) {
    this.exposedParameters = exposedParametersOf(definition);
  }

  readonly has = (name: string): boolean => this.nodes.has(name);

  readonly raw = (name: string): number => this.get(name).raw;

  readonly value = (name: string): number => {
    const { raw, rule } = this.get(name);
    return rule.step ? round_to_step(raw, rule.step) : raw;
  };

  readonly optional = (name: string): number | undefined => (this.has(name) ? this.value(name) : undefined);

  /** Computes the lens around the values that the fitter fixed, and returns the parameters it computed. */
  computeDependencies(
    input: LensInput,
    overrides: ParameterValues = {},
    { lastUpdated = null, ignoreLensParams = false }: ComputeOptions = {},
  ): LensParameter[] {
    this.setCreationOptions(lastUpdated);
    for (const name of this.definition.parametersToCompute) this.ensure(name);
    this.link();
    if (!ignoreLensParams) this.loadLensParams(input, this.exposedParameters);
    for (const [name, value] of Object.entries(overrides)) {
      if (name !== lastUpdated?.name) this.override(name, value, this.exposedParameters);
    }
    if (lastUpdated) this.override(lastUpdated.name, lastUpdated.value, []);
    return this.computeDirty(input);
  }

  /** Sets what the rules of the nodes made from now on see as the last change. */
  setCreationOptions(lastUpdated: LensParameter | null): void {
    this.lastUpdated = lastUpdated;
  }

  ensure(name: string): void {
    if (this.has(name)) return;
    const rule = this.definition.createRule(name);
    const node: Node = {
      name,
      rule,
      raw: 0,
      dirty: true,
      dependents: new Set(),
      dependencies: null,
      pass: 0,
      lastUpdated: this.lastUpdated,
    };
    this.nodes.set(name, node);
    this.made.push(node);
  }

  /**
   * Adds the nodes that the present ones depend on, and records who depends on whom. A node's dependencies
   * never change, so those of the nodes linked before are not looked at again.
   */
  link(): void {
    // The loop also reaches the nodes made on the way.
    for (; this.linked < this.made.length; this.linked++) {
      const node = this.made[this.linked];
      const dependencies: Node[] = [];
      for (const name of node.rule.dependsOn ?? []) {
        this.ensure(name);
        const dependency = this.get(name);
        dependency.dependents.add(node);
        dependencies.push(dependency);
      }
      node.dependencies = dependencies;
    }
  }

  loadLensParams(input: LensInput, names: readonly string[]): void {
    for (const [name, value] of Object.entries(input.params ?? {})) {
      if (names.includes(name) && isFiniteNumber(value)) this.override(name, value, names);
    }
  }

  /** Gives a node its value. What depends on it becomes dirty, up to the protected names. */
  override(name: string, value: number, protectedNames: readonly string[]): void {
    const node = this.nodes.get(name);
    if (!node) return;
    node.raw = value;
    node.dirty = false;

    const reached = new Set(node.dependents);
    for (const dependent of reached) {
      if (protectedNames.includes(dependent.name)) continue;
      dependent.dirty = true;
      for (const next of dependent.dependents) reached.add(next);
    }
  }

  computeDirty(input: LensInput): LensParameter[] {
    const dirty = this.definition.parametersToCompute.filter((name) => this.get(name).dirty);
    this.computeInOrder(dirty, input);
    return dirty.map((name) => ({ name, value: round_to_decimals(this.value(name), 2) }));
  }

  computeAllDirty(input: LensInput): void {
    this.computeInOrder(
      [...this.nodes.keys()].filter((name) => this.get(name).dirty),
      input,
    );
  }

  private get(name: string): Node {
    const node = this.nodes.get(name);
    if (!node) throw new OrvaneError(`Paramètre ${name} absent du calcul`, 500);
    return node;
  }

  /** Computes the dirty nodes among these and their dependencies, each after those it depends on. */
  private computeInOrder(names: readonly string[], input: LensInput): void {
    const pass = ++this.passes;
    const visit = (node: Node) => {
      if (node.pass === pass) return;
      node.pass = pass;
      if (node.dependencies) for (const dependency of node.dependencies) visit(dependency);
      // A node made since the latest `link`.
      else for (const name of node.rule.dependsOn ?? []) visit(this.get(name));
      if (node.dirty) this.compute(node, input);
    };
    for (const name of names) visit(this.get(name));
  }

  private compute(node: Node, lens: LensInput): void {
    const { value, raw, optional } = this;
    const { eye, params: lensParams = {} } = lens;
    const result = node.rule.compute({
      eye,
      lensParams,
      lens,
      lastUpdated: node.lastUpdated,
      value,
      raw,
      optional,
    });
    if (Number.isNaN(result)) throw new OrvaneError(`${node.name} : RawValue is NaN!`, 500);
    if (Number.isFinite(result)) node.raw = result;
    node.dirty = false;
  }
}
