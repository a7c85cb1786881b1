import {
  compute_first_lens,
  model_label,
  normalise_measures,
  orthok_toricity,
  type RawMeasures,
} from "@/domain/lens";
import { type ConicCornea, refusedCornea } from "../keratometry-cornea";
import { simulation_spec } from "../simulation-spec";
import type { OrthoKSettings, SimulationSpec } from "../spec";
import { type ModelKey, modelKeyOf, type OrthoKModel, type RigidModel, SIMULATOR_MODELS } from "./models";
import { withinControls } from "./ranges";
import {
  editKera,
  keraAlignment,
  type LensSettings,
  settingsFromKeratometry,
  trialSpec,
  withLens,
} from "./settings";

/** What the simulator was opened on. */
export interface TrialOrigin {
  hvid?: number | null;
  /** The eye's measures, for the lens engine. */
  measures?: RawMeasures;
  initialModel?: ModelKey | null;
  /** The lens of the file. */
  initialLens?: SimulationSpec | null;
  initialVmxm?: Partial<OrthoKSettings> | null;
  /**
   * The cornea before an ortho-K lens moulded the one that is drawn. The lenses proposed are computed on it,
   * since a lens for such an eye is fitted on the untreated cornea.
   */
  untreated?: ConicCornea | null;
}

/** The lens being tried and the cornea it is tried on. */
export interface Trial {
  model: ModelKey;
  settings: LensSettings;
  cornea: ConicCornea;
  /** The cornea before the lens moulded this one, when they differ. */
  untreated: ConicCornea | null;
  /** Tells the fitter where the settings started from. */
  note: string;
  /** They should have been computed, and could not be. */
  startFailed: boolean;
  /**
   * The lens the settings started from, the one opened or the one computed for the eye: its model's controls
   * reach its values, so that they show what the picture draws.
   */
  start: SimulationSpec | null;
}

/** What the lenses proposed are computed on: the untreated cornea when there is one, else the one drawn. */
export const fittingCornea = ({ cornea, untreated }: Pick<Trial, "cornea" | "untreated">): ConicCornea =>
  untreated ?? cornea;

const sameCornea = (a: ConicCornea, b: ConicCornea) =>
  (Object.keys(a) as (keyof ConicCornea)[]).every((key) => a[key] === b[key]);

const startNote = (origin: string) => ({ note: `Lentille de départ : ${origin}.`, startFailed: false });

const OPENED = startNote("celle que vous avez ouverte");
const FROM_KERATOMETRY = startNote("valeurs tirées de la kératométrie");
const NOT_COMPUTED = startNote("ce modèle n'est pas calculé par Orvane, valeurs tirées de la kératométrie");

function computeStartLens(model: RigidModel | OrthoKModel, cornea: ConicCornea, origin: TrialOrigin) {
  const refused = refusedCornea(cornea);
  if (refused) return { error: refused };
  const measures = normalise_measures({
    hvid: origin.hvid,
    ...origin.measures,
    kFlat: cornea.kFlat,
    kSteep: cornea.kSteep,
    keratometryAxis: cornea.axisFlat,
    eccentricity: cornea.excFlat,
    steepEccentricity: cornea.excSteep,
  });
  const id =
    model.family === "orthok"
      ? `lens:orthok:${orthok_toricity(measures) ? model.toricId : model.id}`
      : `lens:rigid:${model.id}`;
  const { lens, error } = compute_first_lens(id, measures);
  if (!lens) return { error: error ?? "calcul impossible" };
  const spec = simulation_spec(lens.parameters, id, cornea.axisFlat);
  return spec ? { spec, label: model_label(id) } : { error: "lentille calculée non simulable" };
}

/**
 * A start lens worked out for the eye, brought within the controls of its model: a setting the panel does not
 * take is moved to the nearest it takes, and the note says so.
 */
function withinTheControls(trial: Trial): Trial {
  const spec = trialSpec(SIMULATOR_MODELS[trial.model], trial.settings);
  if (!spec) return trial;
  const within = withinControls(spec);
  if (within.moved.length === 0) return trial;
  const settings = withLens(trial.settings, within.spec);
  const { moved } = within;
  return { ...trial, settings, note: `${trial.note} ${moved.join(" ; ")}.` };
}

/** Turns to a model, starting from the opened lens when it is of that model, else from a computed one. */
export function chooseModel(trial: Trial, key: ModelKey, origin: TrialOrigin): Trial {
  const { settings } = trial;
  const cornea = fittingCornea(trial);
  const model = SIMULATOR_MODELS[key];
  const chosen = { ...trial, model: key, start: null };
  if (origin.initialLens && modelKeyOf(origin.initialLens) === key) {
    const start = origin.initialLens;
    return { ...chosen, ...OPENED, settings: withLens(settings, start), start };
  }
  if (model.family === "kera") {
    const kera = editKera(settings.kera, keraAlignment(cornea, settings.kera));
    return { ...chosen, ...NOT_COMPUTED, settings: { ...settings, kera } };
  }
  const { spec, label, error } = computeStartLens(model, cornea, origin);
  if (!spec) {
    const note = `Calcul Orvane impossible (${error}) : les valeurs affichées ne sont pas celles de Orvane.`;
    return withinTheControls({ ...chosen, note, startFailed: true });
  }
  const computed = withinTheControls({
    ...chosen,
    ...startNote(`calculée comme Orvane pour cet œil (${label})`),
    settings: withLens(settings, spec),
  });
  return { ...computed, start: trialSpec(model, computed.settings) };
}

export function openTrial(cornea: ConicCornea, origin: TrialOrigin): Trial {
  const { initialModel, initialLens, initialVmxm, measures } = origin;
  const untreated = origin.untreated && !sameCornea(origin.untreated, cornea) ? origin.untreated : null;
  const drawn = settingsFromKeratometry(untreated ?? cornea);
  const settings = { ...drawn, vmxm: { ...drawn.vmxm, ...initialVmxm } };
  const corneas = { cornea, untreated };
  if (initialLens) {
    return {
      model: modelKeyOf(initialLens),
      settings: withLens(settings, initialLens),
      ...corneas,
      ...OPENED,
      start: initialLens,
    };
  }
  const model = initialModel ?? (initialVmxm ? "vmxm" : "neriovantor");
  const trial = { model, settings, ...corneas, ...FROM_KERATOMETRY, start: null };
  return measures && !initialVmxm ? chooseModel(trial, model, origin) : withinTheControls(trial);
}

export function trialTitle({ model: key, settings }: Trial): string {
  const model = SIMULATOR_MODELS[key];
  return (model.family === "orthok" && settings[model.kind].C > 0 && model.toricTitle) || model.title;
}
