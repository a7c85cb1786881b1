import { type Keratometry, k_order_problem, MEASURE_FIELDS } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { SIDES, type Side } from "@/domain/side";
import { useReportProblem } from "@/ui/field-problems";
import { NumberField, shownDecimals } from "@/ui/NumberField";
import { KeratoUnitSwitch, RadiusInput, useKeratoUnit } from "@/ui/RadiusInput";
import { ColumnLabels, EyeRow } from "./EyeRow";
import styles from "./measures.module.css";

const USUAL_ECCENTRICITY = 0.5;

interface KeratometryInputProps {
  od: Keratometry;
  og: Keratometry;
  onChange(side: Side, keratometry: Keratometry): void;
  /** The eyes whose keratometry comes from a chosen exam. */
  fromTopo: readonly Side[];
}

/** The keratometry of both eyes, typed by hand. */
export function KeratometryInput({ od, og, onChange, fromTopo }: KeratometryInputProps) {
  const [unit] = useKeratoUnit();
  const eyes = { OD: od, OG: og };
  return (
    <div className={styles.form}>
      <div className={styles.heading}>
        <h3>Kératométrie</h3>
        <span>Kf et Ks en</span>
        <KeratoUnitSwitch />
      </div>
      {SIDES.some((side) => !fromTopo.includes(side)) && (
        <ColumnLabels labels={[`Kf (${unit})`, `Ks (${unit})`, "e f", "e s", "Axe K (°)"]} />
      )}
      {SIDES.map((side) => (
        <EyeRow key={side} side={side}>
          {fromTopo.includes(side) ? (
            <p className={styles.taken}>Prise dans la topographie choisie.</p>
          ) : (
            <EyeFields side={side} eye={eyes[side]} onChange={(eye) => onChange(side, eye)} />
          )}
        </EyeRow>
      ))}
    </div>
  );
}

function EyeFields({
  side,
  eye,
  onChange,
}: {
  side: Side;
  eye: Keratometry;
  onChange(eye: Keratometry): void;
}) {
  const problem = k_order_problem(eye);
  // The steep eccentricity left empty is the flat one, as its field shows it: 0,455, not 0,46.
  const flat = eye.eccentricity ?? USUAL_ECCENTRICITY;
  // Sent as it stands, such a keratometry would be left out of the platform's file without a word.
  useReportProblem(problem && `${side} : ${problem}`);
  const bind = (key: keyof Keratometry, name: string) => ({
    "aria-label": `${name} ${side}`,
    value: eye[key],
    onChange: (value: number | null) => onChange({ ...eye, [key]: value }),
  });
  return (
    <>
      <RadiusInput {...bind("kFlat", "Kf")} />
      <RadiusInput {...bind("kSteep", "Ks")} {...(problem && { "aria-invalid": true })} />
      <NumberField
        {...bind("eccentricity", "Excentricité méridien plat")}
        title="Excentricité du méridien plat"
        step={0.01}
        min={MEASURE_FIELDS.eccentricity.min}
        max={MEASURE_FIELDS.eccentricity.max}
        placeholder={formatNumber(USUAL_ECCENTRICITY)}
      />
      <NumberField
        {...bind("steepEccentricity", "Excentricité méridien serré")}
        title="Excentricité du méridien serré ; vide, elle reprend e f"
        step={0.01}
        min={MEASURE_FIELDS.steepEccentricity.min}
        max={MEASURE_FIELDS.steepEccentricity.max}
        placeholder={formatNumber(flat, shownDecimals(flat, 2))}
      />
      <NumberField
        {...bind("keratoAxis", "Axe K")}
        step={1}
        decimals={0}
        whole
        min={0}
        max={180}
        placeholder="0"
      />
      {problem && (
        <p className={styles.problem} role="alert">
          ⚠ {problem}
        </p>
      )}
    </>
  );
}
