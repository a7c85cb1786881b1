import { fromMm, normalise_measures, type RawMeasures } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { joinPresent } from "@/domain/text";
import { NO_VALUE } from "@/domain/topography";
import { KeratoUnitSwitch, useKeratoUnit } from "@/ui/RadiusInput";
import { signed } from "./forms/results";
import styles from "./InitialMeasures.module.css";

const shown = (value: number | null, decimals: number, unit = "") =>
  value === null ? NO_VALUE : formatNumber(value, decimals) + unit;

/**
 * "−2,00 (−0,75) 90°": what is not known is not written, so that no 0 stands for a missing value. The axis is in
 * whole degrees, as the card and the letter write it.
 */
const refractionText = (sphere: number | null, cylinder: number | null, axis: number | null) =>
  joinPresent(
    [
      sphere === null ? NO_VALUE : signed(sphere),
      cylinder !== null && `(${signed(cylinder)})`,
      cylinder !== null && axis !== null && shown(axis, 0, "°"),
    ],
    " ",
  );

interface InitialMeasuresProps {
  eye: RawMeasures;
  refractionTitle: string;
  /** The pupil beside the keratometry: the control window recalls it, a visit's own form does not. */
  pupil?: boolean;
}

/** The refraction and the keratometry that the lens was fitted on. */
export function InitialMeasures({ eye, refractionTitle, pupil = true }: InitialMeasuresProps) {
  const [unit] = useKeratoUnit();
  const measures = normalise_measures(eye);
  const { sphere, cylinder, axis, addition } = measures;
  const tiles = {
    KF: shown(fromMm(measures.kFlat, unit), 2),
    KS: shown(fromMm(measures.kSteep, unit), 2),
    Axe: shown(measures.keratoAxis, 0, "°"),
    "e F": shown(measures.eccentricity, 2),
    "e S": shown(measures.steepEccentricity, 2),
    DIV: shown(measures.hvid, 1),
    ...(pupil && { Pupille: shown(measures.pupilDiameter, 1) }),
  };
  return (
    <div className={styles.measures}>
      <div>
        <h4>{refractionTitle}</h4>
        <p>
          <b>
            {sphere === null && cylinder === null ? "Non renseignée" : refractionText(sphere, cylinder, axis)}
          </b>{" "}
          · Addition {addition ? signed(addition) : "aucune"}
        </p>
      </div>
      <div className={styles.keratometry}>
        <div>
          <h4>Kératométrie</h4>
          <KeratoUnitSwitch />
        </div>
        <dl>
          {Object.entries(tiles).map(([label, text]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{text}</dd>
            </div>
          ))}
        </dl>
      </div>
    </div>
  );
}
