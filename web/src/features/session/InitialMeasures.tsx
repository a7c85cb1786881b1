import { ChevronRight } from "lucide-react";
import { useStored } from "@/core/storage";
import { fromMm } from "@/domain/lens";
import { formatNumber, isFiniteNumber } from "@/domain/numbers";
import { joinPresent } from "@/domain/text";
import type { EyeRecord } from "@/domain/visits";
import { useKeratoUnit } from "@/ui/RadiusInput";
import styles from "./control-entry.module.css";

type Maybe = number | null | undefined;

const signed = (value: Maybe) => formatNumber(value ?? 0, 2, { signed: true });
const shown = (value: Maybe, decimals: number, unit = "") =>
  isFiniteNumber(value) ? formatNumber(value, decimals) + unit : "—";

function refractionText({ sphere, cylinder, axis }: Partial<EyeRecord>): string {
  if (!isFiniteNumber(sphere) && !isFiniteNumber(cylinder)) return "Non renseignée";
  return joinPresent(
    [signed(sphere), isFiniteNumber(cylinder) && `(${signed(cylinder)})`, isFiniteNumber(axis) && `${axis}°`],
    " ",
  );
}

/** Recalls the measures that a controlled lens was fitted on. All such blocks fold and unfold together. */
export function InitialMeasures({
  eye = {},
  sourceLabel,
}: {
  eye?: Partial<EyeRecord>;
  sourceLabel?: string | null;
}) {
  const [stored, store] = useStored("controlShowInitial");
  const [unit] = useKeratoUnit();
  const open = stored === "1";
  const tiles = {
    KF: shown(fromMm(eye.kFlat, unit), 2),
    KS: shown(fromMm(eye.kSteep, unit), 2),
    Axe: shown(eye.keratometryAxis, 0, "°"),
    "e F": shown(eye.eccentricity, 2),
    "e S": shown(eye.steepEccentricity, 2),
    DIV: shown(eye.hvid, 1),
  };
  return (
    <div className={styles.initial}>
      <button type="button" aria-expanded={open} onClick={() => store(open ? "0" : "1")}>
        <ChevronRight size={15} />
        {joinPresent(["Réfraction et kératométrie initiales", sourceLabel])}
      </button>
      {open && (
        <div className={styles.measures}>
          <h4>Réfraction lunettes</h4>
          <p>
            <b>{refractionText(eye)}</b> · Addition {eye.addition ? signed(eye.addition) : "aucune"}
          </p>
          <h4>Kératométrie</h4>
          <dl>
            {Object.entries(tiles).map(([label, value]) => (
              <div key={label}>
                <dt>{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
        </div>
      )}
    </div>
  );
}
