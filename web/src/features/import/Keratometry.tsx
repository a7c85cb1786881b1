import { fromMm } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Exam } from "@/domain/topography";
import { useKeratoUnit } from "@/ui/RadiusInput";

/** "7,90 / 7,72 mm à 5°" in the fitter's unit, or nothing when the export gives no keratometry. */
export function Keratometry({ exam }: { exam: Exam }) {
  const [unit] = useKeratoUnit();
  const { kFlat, kSteep, kAxis } = exam.state.preview ?? {};
  const values = [kFlat, kSteep].flatMap((radius) => fromMm(radius, unit) ?? []);
  if (values.length === 0) return null;
  return (
    <span title="Kf / Ks, et l'axe du méridien plat">
      {values.map((value) => formatNumber(value)).join(" / ")} {unit}
      {typeof kAxis === "number" && ` à ${formatNumber(kAxis, 0)}°`}
    </span>
  );
}
