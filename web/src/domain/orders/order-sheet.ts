import {
  catalogue_entry,
  DISPLAY_KEYS,
  eccentricityBlock,
  family_of_type,
  type LensRecord,
  lens_made_problems,
  made_value_problem,
  material_and_color_label,
  material_problem,
  model_label,
  model_main_parameters,
  model_parameters,
  type ParameterKey,
  parameter_label,
  parameterKey,
  parameterName,
  readParameters,
} from "../lens";
import { finiteOrNull, formatNumber, MINUS, parseNumber } from "../numbers";
import { SIDES, type Side } from "../side";
import { joinPresent } from "../text";
import { type EyeRecord, eyeOf } from "../visits";
import { birthDateText, type Wearer, wearerName } from "../wearers/wearer";

interface OrderParameter {
  label: string;
  value: string;
}

export interface OrderLine {
  side: Side;
  modelId: string;
  model: string;
  material: string | null;
  params: OrderParameter[];
}

/** The lenses of a file in the terms of the ordering form. */
export interface OrderSheet {
  wearer: string;
  birth: string | null;
  fileLabel: string | null;
  lines: OrderLine[];
}

/** The form's own labels. The ranked parameters lead a line, and are those that the form asks first. */
const FORM_TERMS: Partial<Record<string, { label: string; rank?: number }>> = {
  baseCurve: { label: "r0", rank: 0 },
  kParameter: { label: "K", rank: 0 },
  steepBaseCurve: { label: "r'0", rank: 1 },
  steepKParameter: { label: "K'", rank: 1 },
  totalDiameter: { label: "Ø", rank: 2 },
  sphere: { label: "Sph", rank: 3 },
  mParameter: { label: "M", rank: 3 },
  hParameter: { label: "H", rank: 3 },
  cylinder: { label: "Cyl", rank: 4 },
  cParameter: { label: "C", rank: 4 },
  cylinderAxis: { label: "Axe", rank: 5 },
  pParameter: { label: "P", rank: 5 },
  addition: { label: "Add", rank: 6 },
  steepPParameter: { label: "P'", rank: 6 },
  backOpticalZoneDiameter: { label: "Øzo" },
  frontOpticalZoneDiameter: { label: "Øzoa" },
  backFlatOpticalComplementaryDiameter: { label: "Øzof" },
  backSteepOpticalComplementaryDiameter: { label: "Øzos" },
  edgeClearance: { label: "Dégagement" },
  nearVisionSegmentHeight: { label: "HVP" },
  intermediateVisionSegmentHeight: { label: "HVI" },
  prism: { label: "Prisme" },
} satisfies Partial<Record<ParameterKey, unknown>>;

const NEVER_ORDERED = ["favor_myopia_control", "centreTearLayerThickness"];
// A corneal axis of 0 is the horizontal meridian, which the laboratory must be told as any other.
const ORDERED_AT_ZERO = ["sphere", "mParameter", "hParameter", "cParameter", "cornealAxis"];
const WHOLE_NUMBERS = /Axis$|^edgeClearance|segmentsHeightDistribution/;
const FIRST_UNRANKED = 10;

function rankOf(key: string): number {
  const place = DISPLAY_KEYS.indexOf(key);
  return FORM_TERMS[key]?.rank ?? FIRST_UNRANKED + (place < 0 ? DISPLAY_KEYS.length : place);
}

/** With the keyboard's minus sign: the text is pasted into a form. */
const valueText = (key: string, value: number): string =>
  formatNumber(value, WHOLE_NUMBERS.test(key) && Number.isInteger(value) ? 0 : 2).replace(MINUS, "-");

/**
 * The parameters that the form is given, by key, in its order. A value that is no parameter of a known model
 * has no field in its form, nor is it sent to the platform with the lens.
 */
function orderedValues(lens: LensRecord): { key: string; value: number }[] {
  const own = model_parameters(lens.model);
  const given = readParameters(lens.parameters)
    .filter(({ name }) => own.length === 0 || own.includes(name))
    .map(({ name, value }) => ({ key: parameterKey(name), value }))
    .filter(({ key }) => !NEVER_ORDERED.includes(key));
  const cylinder = given.find(({ key }) => key === "cylinder");
  const counts = (key: string, value: number) =>
    key === "cylinderAxis" && cylinder ? cylinder.value !== 0 : value !== 0 || ORDERED_AT_ZERO.includes(key);
  return given.filter(({ key, value }) => counts(key, value)).sort((a, b) => rankOf(a.key) - rankOf(b.key));
}

/** A parameter as the sheet names it, with or without the name's prefix. */
const orderLabel = (name: string): string => FORM_TERMS[parameterKey(name)]?.label ?? parameter_label(name);

const orderParameters = (lens: LensRecord): OrderParameter[] =>
  orderedValues(lens).map(({ key, value }) => ({
    label: orderLabel(key),
    value: valueText(key, value),
  }));

/** The values of the sheet that the lens's model is not made in, and a steep radius flatter than its flat one. */
const outsideRange = (lens: LensRecord): string[] =>
  lens_made_problems(
    {
      model: lens.model,
      parameters: orderedValues(lens).map(({ key, value }) => ({ name: parameterName(key), value })),
    },
    orderLabel,
  );

/**
 * "Ø manquant": each value that makes the model's lens and that the sheet lacks, absent or left off at 0
 * where the model is not made at 0. A cylinder of 0 that the model is made in is a spherical lens, whose
 * axis is no value.
 */
function missingMain(lens: LensRecord): string[] {
  const given = orderedValues(lens).map(({ key }) => key);
  const held = new Map(readParameters(lens.parameters).map(({ name, value }) => [parameterKey(name), value]));
  const madeAtZero = (key: string) =>
    held.get(key) === 0 && made_value_problem(lens.model, parameterName(key), 0) === null;
  const lacks = (key: string) =>
    !given.includes(key) && !madeAtZero(key) && !(key === "cylinderAxis" && madeAtZero("cylinder"));
  return model_main_parameters(lens.model)
    .map(parameterKey)
    .filter((key) => !NEVER_ORDERED.includes(key) && lacks(key))
    .sort((a, b) => rankOf(a) - rankOf(b))
    .map((key) => `${orderLabel(key)} manquant`);
}

/** One line for each eye that has a lens with a model and something to order, right eye first. */
export const orderLines = (eyes: readonly EyeRecord[]): OrderLine[] =>
  SIDES.flatMap((side) => {
    const lens = eyeOf(eyes, side)?.lens;
    const params = lens?.model ? orderParameters(lens) : [];
    if (!lens || params.length === 0) return [];
    const material = material_and_color_label(lens.material, lens.color);
    return { side, modelId: lens.model, model: model_label(lens.model), material, params };
  });

/**
 * A value that the lens is made of and the sheet lacks, or one that its model is not made in. A model that the
 * catalogue does not know, withdrawn since the lens was stored, gives no step nor range to check its values by.
 */
const unmade = (lens: LensRecord): string[] =>
  model_parameters(lens.model).length > 0
    ? [...missingMain(lens), ...outsideRange(lens)]
    : [`modèle ${model_label(lens.model)} absent du catalogue, ses valeurs ne peuvent être vérifiées`];

const blockText = (side: Side, problems: readonly string[]) =>
  `${side} : ${problems.join(", ")}. La commande est bloquée.`;

/**
 * Why the lenses of these eyes may not be ordered: a model that the catalogue does not know, a value that the
 * model's lens is made of and the sheet lacks, a value of the sheet that the model is not made in, a steep
 * radius flatter than its flat one, or an eye whose eccentricities block its lens. Those are read on `cornea`, the eyes the lenses were fitted on.
 */
export function orderBlock(eyes: readonly EyeRecord[], cornea: readonly EyeRecord[] = eyes): string | null {
  const blocks = SIDES.map((side) => {
    const lens = eyeOf(eyes, side)?.lens;
    if (!lens?.model || orderedValues(lens).length === 0) return null;
    const material = material_problem(lens.model, lens.material, lens.color);
    const problems = [...unmade(lens), ...(material ? [material] : [])];
    if (problems.length > 0) return blockText(side, problems);
    const eye = eyeOf(cornea, side);
    const family = catalogue_entry(lens.model)?.family ?? family_of_type(lens.type);
    const block = eccentricityBlock(
      family,
      finiteOrNull(eye?.eccentricity),
      finiteOrNull(eye?.steepEccentricity),
    );
    return block && `${side} : ${block}`;
  });
  // Each eye's reason, so that mending the right eye does not reveal a left one held back too.
  const reasons = blocks.filter((block) => block !== null);
  return reasons.length > 0 ? reasons.join(" ") : null;
}

/**
 * A recorded line's lens, read back from the sheet's texts: each value under the label that the sheet gives its
 * parameter, and 0 for a value of the lens that the sheet leaves off at 0. Without its values for a model whose
 * parameters the catalogue does not know. Null for a line whose values are not a list.
 */
function lensOfLine({ modelId, params }: OrderLine): LensRecord | null {
  const names = new Map(model_parameters(modelId).map((name) => [orderLabel(name), name]));
  if (!Array.isArray(params)) return null;
  if (names.size === 0) return { type: "", model: modelId, parameters: [] };
  const parameters = params.flatMap(({ label, value }) => {
    const name = names.get(label);
    const number = typeof value === "string" ? parseNumber(value) : null;
    return name && number !== null ? { name, value: number } : [];
  });
  // An axis is left off only with a cylinder of 0: beside any other cylinder, one missing is lacking.
  const toric = parameters.some(({ name, value }) => parameterKey(name) === "cylinder" && value !== 0);
  const leftOffAtZero = (key: string) => !ORDERED_AT_ZERO.includes(key) && !(key === "cylinderAxis" && toric);
  const leftOff = model_main_parameters(modelId).filter(
    (name) => leftOffAtZero(parameterKey(name)) && !parameters.some((each) => each.name === name),
  );
  return {
    type: "",
    model: modelId,
    parameters: [...parameters, ...leftOff.map((name) => ({ name, value: 0 }))],
  };
}

/**
 * Why a recorded order may not be copied into the ordering form again: a line recorded before its values were
 * checked, with one that its model lacks or is not made in, or of a model the catalogue no longer knows. Null
 * when every line may go.
 */
export function recordedSheetBlock({ lines }: Pick<OrderSheet, "lines">): string | null {
  const blocks = lines.flatMap((line) => {
    const lens = lensOfLine(line);
    const problems = lens ? unmade(lens) : [];
    return problems.length > 0 ? blockText(line.side, problems) : [];
  });
  return blocks.length > 0 ? blocks.join(" ") : null;
}

export const buildOrderSheet = (
  wearer: Wearer,
  fileLabel: string | null | undefined,
  eyes: readonly EyeRecord[],
): OrderSheet => ({
  wearer: wearerName(wearer),
  birth: birthDateText(wearer.birthDate) || null,
  fileLabel: fileLabel || null,
  lines: orderLines(eyes),
});

export const orderParametersText = ({ params }: OrderLine): string =>
  joinPresent(params.map(({ label, value }) => `${label} ${value}`));

/** What follows the wearer's name: "né(e) le 31/01/2015 · Dossier 2". */
export const sheetDetails = ({ birth, fileLabel }: OrderSheet): string =>
  joinPresent([birth && `né(e) le ${birth}`, fileLabel]);

/** The sheet as it is copied. */
export const sheetText = (sheet: OrderSheet): string =>
  [
    joinPresent(["Commande", sheet.wearer, sheetDetails(sheet)]),
    ...sheet.lines.map((line) =>
      joinPresent([line.side, line.model, line.material, orderParametersText(line)]),
    ),
  ].join("\n");

/** The catalogue lists a model once, with its variants under it. */
export function catalogueLink(orderSite: string, model: string): string {
  const term = /^VMX/i.test(model) ? "VMX" : model.replace(/\s+(TE|TI|DT|Bito|Near)$/i, "");
  return `${orderSite}/catalogue?search=${encodeURIComponent(term)}`;
}
