import {
  lensDifferences,
  OVER_REFRACTION_TITLE,
  overRefractionRows,
  readControlEntry,
  SLIT_LAMP_TITLE,
  type SummaryRow,
  type SummarySection,
  slitLampRows,
} from "../follow-up";
import { asText } from "../json";
import {
  astigmatismText,
  format_parameter_value,
  internalAstigmatism,
  type LensRecord,
  material_and_color_label,
  meanK,
  model_label,
  parameter_groups,
  parameter_label,
  parameterValues,
  sortParameterNames,
} from "../lens";
import { charCount, joinPresent, takeChars } from "../text";
import { orthokRows } from "../topography";
import { acuityOf, type EyeRecord } from "../visits";
import { type ConsultedEye, treatmentReading } from "./consultation";
import type { Mask } from "./privacy";
import { fixed, row, signed, withUnit } from "./rows";
import { vevuderSections } from "./vevuder-sections";

const MOST_ROWS = 80;
const LONGEST_ROW_LABEL = 80;
const LONGEST_ROW_VALUE = 400;

type Lens = Pick<LensRecord, "model" | "material" | "color" | "parameters">;

/** A text cut to `limit` characters ends with "…", so that nobody reads it as whole. */
export const shorten = (text: string, limit: number): string =>
  charCount(text) > limit ? `${takeChars(text, limit - 1)}…` : text;

/** The rows that say something, within the service's limits. */
export const sendableRows = (rows: readonly SummaryRow[]): SummaryRow[] =>
  rows
    .filter(({ value }) => value)
    .slice(0, MOST_ROWS)
    .map(({ label, value, alert }) => ({
      label: shorten(label, LONGEST_ROW_LABEL),
      value: shorten(value, LONGEST_ROW_VALUE),
      ...(alert && { alert }),
    }));

const refractionRows = ({ sphere, cylinder, axis, addition, distantVision, nearVision }: EyeRecord) => [
  row("Sphère", signed(sphere)),
  row("Cylindre", signed(cylinder)),
  row("Axe", (sphere ?? cylinder) != null && withUnit(axis, "°")),
  row("Addition", signed(addition || null)),
  row("Acuité de loin", acuityOf(distantVision)),
  row("Acuité de près", acuityOf(nearVision)),
];

function keratometryRows(eye: EyeRecord): SummaryRow[] {
  const internal = (eye.sphere ?? eye.cylinder) == null ? null : internalAstigmatism(eye);
  return [
    row("Kf", fixed(eye.kFlat)),
    row("Ks", fixed(eye.kSteep)),
    row("Axe", withUnit(eye.keratometryAxis, "°")),
    row("e f", fixed(eye.eccentricity)),
    row("e s", fixed(eye.steepEccentricity)),
    row("Km", fixed(meanK(eye))),
    row("Astigmatisme interne", internal && astigmatismText(internal), internal?.alert),
    row("DIV", fixed(eye.hvid, 1)),
    row("Pupille", fixed(eye.pupilDiameter, 1)),
  ];
}

/** The material, the model's own parameters, then any other that is not zero. */
export function lensDetailRows({ model, material, color, parameters }: Lens): SummaryRow[] {
  const values = parameterValues(parameters);
  const { main, secondary } = parameter_groups(model ?? "");
  const others = sortParameterNames(Object.keys(values)).filter((name) => values[name] !== 0);
  const names = [...new Set([...main, ...secondary, ...others])].filter((name) => name in values);
  return [
    row("Matériau", material_and_color_label(material, color)),
    ...names.map((name) => row(parameter_label(name), format_parameter_value(values[name]))),
  ];
}

const lensRows = (lens: Lens | null | undefined) =>
  lens && [row("Modèle", lens.model && model_label(lens.model)), ...lensDetailRows(lens)];

function changeRows(before: Pick<Lens, "parameters">, after: Lens | null | undefined): SummaryRow[] {
  const [was, now] = [lensDifferences(before, after), parameterValues(after?.parameters)];
  return sortParameterNames(Object.keys(was)).map((name) =>
    row(parameter_label(name), `${format_parameter_value(was[name])} → ${format_parameter_value(now[name])}`),
  );
}

function differenceRows(eye: ConsultedEye): SummaryRow[] {
  const reading = treatmentReading(eye, "axial");
  const rows = reading ? orthokRows(reading.analysis) : [];
  return rows.map(({ label, value, detail, alert }) => row(label, joinPresent([value, detail]), alert));
}

function writtenSections(consulted: ConsultedEye, mask: Mask): SummarySection[] {
  const { eye, optimisation, correction, vevuder, extra = [] } = consulted;
  const { overRef, slitLamp } = readControlEntry(consulted.control);
  const section = (title: string, rows: SummaryRow[] | null | undefined) => ({ title, rows: rows ?? [] });
  return [
    section("Réfraction", eye && refractionRows(eye)),
    section("Kératométrie", eye && keratometryRows(eye)),
    section(optimisation ? "Lentille optimisée" : "Lentille", lensRows(eye?.lens)),
    section("Lentille contrôlée (avant optimisation)", lensRows(optimisation?.before)),
    section(
      "Paramètres changés par l'optimisation",
      optimisation && changeRows(optimisation.before, eye?.lens),
    ),
    section(
      "Lentille contrôlée corrigée (pas celle reprise)",
      correction && [
        row("Raison", mask(asText(correction.reason))),
        ...changeRows({ parameters: correction.previous }, optimisation?.before ?? eye?.lens),
      ],
    ),
    section(OVER_REFRACTION_TITLE, overRefractionRows(overRef)),
    section(SLIT_LAMP_TITLE, slitLampRows(slitLamp)),
    section("Différentielle (lecture automatique, à vérifier)", differenceRows(consulted)),
    section("Commentaire du contrôle", [row("Commentaire", mask(asText(slitLamp.comment).trim()))]),
    ...(vevuder ? vevuderSections(vevuder, mask) : []),
    ...extra,
  ];
}

/** Everything that is written of one eye, as titled rows. */
export const eyeSections = (consulted: ConsultedEye, mask: Mask): SummarySection[] =>
  writtenSections(consulted, mask)
    .map(({ title, rows }) => ({ title, rows: sendableRows(rows) }))
    .filter(({ rows }) => rows.length > 0);

/** The rows of an eye whose text, a comment typed at length, goes cut. */
export const rowsCut = (consulted: ConsultedEye, mask: Mask): number =>
  writtenSections(consulted, mask)
    .flatMap(({ rows }) => rows)
    .filter(({ value }) => charCount(value) > LONGEST_ROW_VALUE).length;
