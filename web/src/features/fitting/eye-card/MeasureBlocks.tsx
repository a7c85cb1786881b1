import { type ReactNode, useState } from "react";
import {
  astigmatismText,
  astigmatismTitle,
  eccentricityText,
  fromMm,
  hasKeratometry,
  internalAstigmatism,
  type KeratoUnit,
  MEASURE_FIELDS,
  type MeasureFieldKey,
  meanK,
  radiusInUnit,
  radiusRange,
  toMm,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { EyeRecord } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { cx } from "@/ui/cx";
import { KeratoUnitSwitch, useKeratoUnit } from "@/ui/RadiusInput";
import { ValueCell, type ValueCellProps } from "@/ui/ValueCell";
import parts from "../parts.module.css";
import { Block } from "./Block";
import styles from "./EyeCard.module.css";
import { Phoropter } from "./Phoropter";

const power = (value: number) => formatNumber(value, 2, { signed: true });
const degrees = (value: number) => `${formatNumber(value, 0)}°`;
const diameter = (value: number) => formatNumber(value, 1);

interface MeasureCellProps extends Partial<ValueCellProps> {
  eye: EyeRecord;
  field: MeasureFieldKey;
  format?(value: number): string;
  /** Shown when the eye lacks the measure. */
  empty?: string;
}

function useEditMeasure({ side }: EyeRecord, field: MeasureFieldKey) {
  const { editEyeValue } = useWearerSession();
  return (value: number) => editEyeValue(side, { kind: "measure", field, value });
}

/** Powers are written to the hundredth, axes in whole degrees, as the refraction's other forms take them. */
const WRITTEN: Partial<Record<MeasureFieldKey, Pick<ValueCellProps, "places" | "check">>> = {
  sphere: { places: 2 },
  cylinder: { places: 2 },
  addition: { places: 2 },
  axis: { check: wholeDegrees },
  keratometryAxis: { check: wholeDegrees },
};

function wholeDegrees(value: number): string | null {
  return Number.isInteger(value) ? null : "Pas un nombre entier";
}

function MeasureCell({ eye, field, format = formatNumber, empty = "—", ...cell }: MeasureCellProps) {
  const { canEditValues, fileTurn } = useWearerSession();
  const { label, min, max, step, wraps } = MEASURE_FIELDS[field];
  const value = eye[field];
  return (
    <ValueCell
      // What is being typed is for the file shown: another one closes the editor, and nothing goes to it.
      key={fileTurn}
      {...{ label, value, min, max, step }}
      {...WRITTEN[field]}
      wrap={wraps}
      display={value == null ? empty : format(value)}
      disabled={!canEditValues}
      title={`${label} : cliquer pour modifier, la lentille est recalculée`}
      onCommit={useEditMeasure(eye, field)}
      {...cell}
    />
  );
}

export function RefractionBlock({ eye }: { eye: EyeRecord }) {
  const { canEditValues } = useWearerSession();
  const shows = (field: MeasureFieldKey) => canEditValues || eye[field] != null;
  const values = (
    <p className={styles.refraction}>
      <MeasureCell eye={eye} field="sphere" format={power} empty="Plan" />
      {shows("cylinder") && (
        <span className={styles.cylinder}>
          (<MeasureCell eye={eye} field="cylinder" format={power} />)
        </span>
      )}
      {shows("axis") && <MeasureCell eye={eye} field="axis" format={degrees} />}
      {/* An addition is recorded only when there is one: none recorded is none. */}
      <span className={styles.addition}>
        Addition
        <MeasureCell
          eye={eye}
          field="addition"
          format={(add) => (add ? power(add) : "aucune")}
          empty="aucune"
        />
      </span>
    </p>
  );
  const known = shows("sphere") || shows("cylinder") || shows("addition");
  return (
    <Block
      title="Réfraction"
      picture={<Phoropter />}
      aside={known ? values : <span className={parts.hint}>Non renseignée</span>}
    />
  );
}

const RADII = {
  kFlat: { mm: "Rayon plat (mm)", D: "Méridien plat (D)" },
  kSteep: { mm: "Rayon serré (mm)", D: "Méridien serré (D)" },
};

const MEAN_K_TITLES: Record<KeratoUnit, string> = {
  mm: "K moyen (mm) : moyenne de Kf et Ks",
  D: "K moyen (D) : rayon moyen de Kf et Ks, en dioptries",
};

const OTHER_MEASURES: {
  field: MeasureFieldKey;
  label: string;
  title: string;
  format?(value: number): string;
}[] = [
  { field: "keratometryAxis", label: "Axe", title: "Axe du méridien plat", format: degrees },
  { field: "eccentricity", label: "e f", title: "Excentricité méridien plat", format: eccentricityText },
  {
    field: "steepEccentricity",
    label: "e s",
    title: "Excentricité méridien serré",
    format: eccentricityText,
  },
  { field: "hvid", label: "DIV", title: "Diamètre d'iris visible (mm)", format: diameter },
  { field: "pupilDiameter", label: "Pupille", title: "Diamètre pupillaire (mm)", format: diameter },
];

/** One element, which an edit of the eye does not draw again. */
const UNIT_SWITCH = <KeratoUnitSwitch />;

export function KeratometryBlock({ eye }: { eye: EyeRecord }) {
  const { canEditValues } = useWearerSession();
  const [unit] = useKeratoUnit();
  const mean = fromMm(meanK(eye), unit);
  const internal = internalAstigmatism(eye);
  const others = OTHER_MEASURES.filter(
    ({ field }) => field !== "pupilDiameter" || canEditValues || eye[field] != null,
  );
  return (
    <Block title="Kératométrie" aside={hasKeratometry(eye) && UNIT_SWITCH}>
      <dl className={styles.values}>
        {(["kFlat", "kSteep"] as const).map((field) => (
          <Value key={field} label={MEASURE_FIELDS[field].label} title={RADII[field][unit]}>
            {unit === "D" ? <DioptreCell eye={eye} field={field} /> : <MeasureCell eye={eye} field={field} />}
          </Value>
        ))}
        {others.map(({ field, label, title, format }) => (
          <Value key={field} label={label} title={title}>
            <MeasureCell eye={eye} field={field} format={format} />
          </Value>
        ))}
        {mean !== null && (
          <Value label="Km" title={MEAN_K_TITLES[unit]} className={styles.derived}>
            {formatNumber(mean)}
          </Value>
        )}
        {internal && (
          <Value
            label="Ast. int."
            title={astigmatismTitle("Astigmatisme interne (D)", internal)}
            className={cx(styles.derived, internal.alert && styles.alert)}
          >
            {astigmatismText(internal)}
          </Value>
        )}
      </dl>
    </Block>
  );
}

function Value(props: { label: string; title: string; className?: string; children: ReactNode }) {
  return (
    <div title={props.title}>
      <dt>{props.label}</dt>
      <dd className={props.className}>{props.children}</dd>
    </div>
  );
}

/** A radius read and typed in dioptres. 44.25 D is stored as 7.63 mm, which would read back as 44.23 D. */
function DioptreCell({ eye, field }: { eye: EyeRecord; field: keyof typeof RADII }) {
  const edit = useEditMeasure(eye, field);
  const [typed, setTyped] = useState<number | null>(null);
  const shown = radiusInUnit(eye[field], "D");
  const value = shown && (toMm(typed, "D") === eye[field] ? typed : shown);

  function commit(entered: number) {
    const radius = toMm(entered, "D");
    setTyped(entered);
    if (radius !== null && radius !== eye[field]) edit(radius);
  }

  return (
    <MeasureCell
      eye={eye}
      field={field}
      value={value}
      display={value ? formatNumber(value) : "—"}
      step={0.25}
      {...radiusRange("D")}
      onCommit={commit}
    />
  );
}
