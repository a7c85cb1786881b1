import {
  astigmatismText,
  astigmatismTitle,
  type ExpressMeasures,
  EYELID_FIELDS,
  internalAstigmatism,
  k_order_problem,
  MEASURE_FIELDS,
  type MeasureFieldKey,
  meanK,
  otherUnitText,
  type PalpebralTonus,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { cx } from "@/ui/cx";
import { Field, type Option, Select } from "@/ui/Field";
import { NumberField } from "@/ui/NumberField";
import { RadiusInput, useKeratoUnit } from "@/ui/RadiusInput";
import styles from "./calculation.module.css";

export interface MeasuresProps {
  measures: ExpressMeasures;
  onChange(change: Partial<ExpressMeasures>): void;
}

const RADII = ["kFlat", "kSteep"] as const;

// Axes are whole degrees and powers go to the hundredth, as the file and its platform copy keep them.
const AXIS = { decimals: 0, whole: true };
const POWER = { signed: true, places: 2 };

const NUMBERS: {
  key: MeasureFieldKey;
  label: string;
  step: number;
  decimals?: number;
  signed?: boolean;
  whole?: boolean;
  places?: number;
}[] = [
  { key: "keratometryAxis", label: "Axe K (°)", step: 1, ...AXIS },
  { key: "eccentricity", label: "e plat", step: 0.01 },
  { key: "steepEccentricity", label: "e serré", step: 0.01 },
  { key: "hvid", label: "DIV (mm)", step: 0.1, decimals: 1 },
  { key: "sphere", label: "Sphère", step: 0.25, ...POWER },
  { key: "cylinder", label: "Cylindre", step: 0.25, ...POWER },
  { key: "axis", label: "Axe (°)", step: 5, ...AXIS },
  { key: "addition", label: "Addition", step: 0.25, ...POWER },
  { key: "pupilDiameter", label: "Pupille (mm)", step: 0.1, decimals: 1 },
];

const TONUSES: Option<PalpebralTonus | "">[] = [
  { value: "", label: "—" },
  { value: "regular", label: "Normal" },
  { value: "strong", label: "Fort" },
  { value: "weak", label: "Faible" },
];

interface MeasureFieldsProps extends MeasuresProps {
  side: Side;
  /** The measures that stand in the way of a lens, marked as a refused value is. */
  flagged: readonly (keyof ExpressMeasures)[];
}

/** The measures of one eye. Each field is named with the eye, as in "Sphère OD". */
export function MeasureFields({ side, measures, flagged, onChange }: MeasureFieldsProps) {
  const [unit] = useKeratoUnit();
  // Only when flagged: a field marks what it refuses itself.
  const mark = (measure: keyof ExpressMeasures) => flagged.includes(measure) && { "aria-invalid": true };
  return (
    <div className={styles.measures}>
      {RADII.map((key) => {
        const label = `${MEASURE_FIELDS[key].label} (${unit})`;
        return (
          <Field key={key} label={label}>
            <RadiusInput
              aria-label={`${label} ${side}`}
              {...mark(key)}
              value={measures[key]}
              onChange={(value) => onChange({ [key]: value })}
            />
          </Field>
        );
      })}
      {NUMBERS.map(({ key, label, ...format }) => {
        const { measure, min, max } = MEASURE_FIELDS[key];
        return (
          <Field key={key} label={label}>
            <NumberField
              aria-label={`${label} ${side}`}
              {...format}
              min={min}
              max={max}
              {...mark(measure)}
              value={measures[measure]}
              onChange={(value) => onChange({ [measure]: value })}
            />
          </Field>
        );
      })}
    </div>
  );
}

const EYELIDS = Object.keys(EYELID_FIELDS) as (keyof typeof EYELID_FIELDS)[];

export function EyelidFields({ side, measures, onChange }: MeasuresProps & { side: Side }) {
  return (
    <div className={styles.biometry}>
      {EYELIDS.map((key) => (
        <Field key={key} label={EYELID_FIELDS[key].label}>
          <NumberField
            aria-label={`${EYELID_FIELDS[key].label} ${side}`}
            step={0.1}
            decimals={1}
            min={EYELID_FIELDS[key].min}
            max={EYELID_FIELDS[key].max}
            signed={EYELID_FIELDS[key].min < 0}
            value={measures[key]}
            onChange={(value) => onChange({ [key]: value })}
          />
        </Field>
      ))}
      <Field label="Tonus">
        <Select
          options={TONUSES}
          value={measures.palpebralTonus ?? ""}
          onChange={(tonus) => onChange({ palpebralTonus: tonus || null })}
        />
      </Field>
    </div>
  );
}

/** The mean K and the internal astigmatism, or why the keratometry cannot be right. */
export function DerivedLine({ measures }: Pick<MeasuresProps, "measures">) {
  const problem = k_order_problem(measures);
  if (problem) {
    return (
      <p className={cx(styles.derived, styles.alert)} role="alert">
        ⚠ {problem}
      </p>
    );
  }
  const mean = meanK(measures);
  const internal = internalAstigmatism(measures);
  return (
    <p className={styles.derived}>
      {mean !== null && (
        <span title="K moyen : moyenne de Kf et Ks">
          Km {formatNumber(mean)} mm · {otherUnitText(mean, "mm")}
        </span>
      )}
      {internal && (
        <span
          className={cx(internal.alert && styles.alert)}
          title={astigmatismTitle("Astigmatisme interne", internal)}
        >
          Ast. int. {astigmatismText(internal)}
        </span>
      )}
    </p>
  );
}
