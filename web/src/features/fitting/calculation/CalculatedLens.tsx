import { type EyeCalculation, outOfRangeText, unmadeText } from "@/domain/calculation";
import {
  displayed_parameters,
  k_order_problem,
  model_label,
  parameterName,
  VANTOR_K,
  vantor_k_explanation,
} from "@/domain/lens";
import { Notice } from "@/ui/Notice";
import { useKeratoUnit } from "@/ui/RadiusInput";
import { FamilyBadge } from "../FamilyBadge";
import parts from "../parts.module.css";
import styles from "./calculation.module.css";

/** The lens of one eye, or why there is none. */
interface CalculatedLensProps {
  calculation: EyeCalculation;
  /** A value of this eye that a field refuses. */
  refused: string | null;
}

export function CalculatedLens({ calculation, refused }: CalculatedLensProps) {
  const [unit] = useKeratoUnit();
  const { result, error, outOfRange } = calculation;
  const { lens, family, measures, overrides } = result;
  const unmade = unmadeText(calculation);
  if (refused) return <Notice tone="error">Lentille non calculée : {refused}</Notice>;
  // The contradiction itself is told above, under the measures.
  if (k_order_problem(measures))
    return <Notice tone="error">Lentille non calculée : Kf et Ks à corriger.</Notice>;
  if (outOfRange) return <Notice tone="error">{outOfRangeText(outOfRange, unit)}</Notice>;
  if (error) return <Notice tone="error">{error}</Notice>;
  if (!lens) {
    return (
      <p className={parts.placeholder}>
        {family ? "Choisissez un modèle pour calculer la lentille." : "Pas de lentille pour cet œil."}
      </p>
    );
  }
  return (
    <section className={styles.result} aria-label="Lentille calculée">
      <div className={styles.resultHeader}>
        <h4>Lentille calculée</h4>
        <FamilyBadge model={lens.model} type={lens.type} />
        <strong>{model_label(lens.model)}</strong>
      </div>
      <dl className={styles.parameters}>
        {displayed_parameters(lens.parameters).map(({ key, label, value }) => (
          <div key={key} title={parameterName(key) in overrides ? "Saisi à la main" : undefined}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      {lens.model === VANTOR_K && <p className={parts.hint}>{vantor_k_explanation(measures)}</p>}
      {unmade && <Notice tone="error">{unmade}</Notice>}
    </section>
  );
}
