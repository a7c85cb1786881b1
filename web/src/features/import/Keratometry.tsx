import { fromMm } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { type Exam, NO_VALUE } from "@/domain/topography";
import { useKeratoUnit } from "@/ui/RadiusInput";

/**
 * "7,90 / 7,72 mm à 5°" in the fitter's unit, or nothing when the export gives no keratometry. A meridian that
 * the export leaves out reads "—", so that the other is never taken for it.
 */
export function Keratometry({ exam }: { exam: Exam }) {
  const [unit] = useKeratoUnit();
  const { kFlat, kSteep, kAxis } = exam.state.preview ?? {};
  const values = [kFlat, kSteep].map((radius) => fromMm(radius, unit));
  if (values.every((value) => value === null)) return null;
  return (
    <span title="Kf / Ks, et l'axe du méridien plat">
      {values.map((value) => (value === null ? NO_VALUE : formatNumber(value))).join(" / ")} {unit}
      {typeof kAxis === "number" && ` à ${formatNumber(kAxis, 0)}°`}
    </span>
  );
}
