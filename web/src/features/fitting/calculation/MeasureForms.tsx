import type { ComponentProps } from "react";
import type { MeasuresDraft, RefractionForm } from "@/domain/calculation";
import { refractionFormAt, refractionProblem } from "@/domain/intake";
import { AVERAGE_IRIS_DIAMETER } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { useReportProblem } from "@/ui/field-problems";
import { Notice } from "@/ui/Notice";
import { KeratometryInput, RefractionInputs } from "@/views/measures";
import styles from "./calculation.module.css";

interface MeasureFormsProps<Draft> {
  draft: Draft;
  onChange(draft: Draft): void;
  bounds?: ComponentProps<typeof RefractionInputs>["bounds"];
  irisGiven?: ComponentProps<typeof RefractionInputs>["irisGiven"];
}

/** The refraction and the keratometry of a draft. An eye with a chosen exam has no keratometry to type. */
export function MeasureForms<Draft extends MeasuresDraft>({
  draft,
  onChange,
  bounds,
  irisGiven,
}: MeasureFormsProps<Draft>) {
  return (
    <div className={styles.forms}>
      <RefractionInputs
        title="Réfraction"
        od={draft.od}
        og={draft.og}
        bounds={bounds}
        irisGiven={irisGiven}
        irisDefault={AVERAGE_IRIS_DIAMETER}
        onChange={(side, form) => onChange({ ...draft, [side === "OD" ? "od" : "og"]: form })}
      />
      {SIDES.map((side) => (
        <RefractionProblem key={side} side={side} form={refractionFormAt(draft, side)} />
      ))}
      <KeratometryInput
        od={draft.kerato.OD}
        og={draft.kerato.OG}
        fromTopo={draft.selectedTopos.map(({ eye }) => eye)}
        onChange={(side, eye) => onChange({ ...draft, kerato: { ...draft.kerato, [side]: eye } })}
      />
    </div>
  );
}

/** What the refraction lacks or cannot be filed as: a cylinder without its axis, or a transposed sphere. */
export function RefractionProblem({ side, form }: { side: Side; form: RefractionForm }) {
  const problem = refractionProblem(form);
  useReportProblem(problem && `${side} : ${problem}`);
  return problem && <Notice tone="error">{`${side} : ${problem}`}</Notice>;
}
