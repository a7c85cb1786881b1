import { type EyeCalculation, type EyeDraft, measureWarnings, refractionFormOf } from "@/domain/calculation";
import {
  CONE_POSITIONS,
  CONES,
  calculable_model,
  DEFAULT_MATERIAL_INDEX,
  type ExpressMeasures,
  type LensFamily,
  lastSegment,
  material_id,
  material_label,
  RIGID_MATERIALS,
  usesEyelidBiometry,
  VANTOR_K,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { Checkbox, Field, Select } from "@/ui/Field";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { Notice } from "@/ui/Notice";
import { Segmented } from "@/ui/Segmented";
import { CalculatedLens } from "./CalculatedLens";
import styles from "./calculation.module.css";
import { DerivedLine, EyelidFields, MeasureFields, type MeasuresProps } from "./MeasureFields";
import { RefractionProblem } from "./MeasureForms";
import { ModelSelect } from "./ModelSelect";

interface EyeCalculatorProps {
  side: Side;
  eye: EyeDraft;
  calculation: EyeCalculation;
  notice?: string;
  onChange(change: Partial<EyeDraft>): void;
}

const CONE_OPTIONS = CONE_POSITIONS.map((value) => ({ value, label: CONES[value].label }));

const MATERIAL_OPTIONS = RIGID_MATERIALS.map(({ id, label, index }) => ({
  value: id,
  label: `${label} · ${formatNumber(index, 3)}`,
}));

/** One eye of the calculation: its model, its measures, what the model asks for besides, and the lens. */
export function EyeCalculator({ side, eye, calculation, notice, onChange }: EyeCalculatorProps) {
  const { family, measures } = eye;
  const { model } = calculation.result;
  const warnings = [...(notice ? [notice] : []), ...measureWarnings(eye)];
  // A lens computed without a value that the fitter typed would not be the lens of this eye.
  const { problems, report } = useFieldProblems();
  const form = {
    measures,
    onChange: (change: Partial<ExpressMeasures>) => onChange({ measures: { ...measures, ...change } }),
  };
  return (
    <FieldProblems report={report}>
      {family && calculation.suggestions && (
        <ModelSelect
          key={family}
          family={family}
          suggestions={calculation.suggestions}
          value={eye.auto ? null : eye.model}
          onChange={(chosen) => onChange({ model: chosen, auto: chosen === null })}
        />
      )}
      <MeasureFields side={side} flagged={calculation.flagged} {...form} />
      <RefractionProblem side={side} form={refractionFormOf(measures)} />
      <div className={styles.options}>
        <DerivedLine measures={measures} />
        {family && <EyeOptions family={family} {...form} />}
      </div>
      {model && usesEyelidBiometry(model) && <EyelidFields side={side} {...form} />}
      {model === VANTOR_K && <ConeChoice {...form} />}
      {family === "rigid" && calculable_model(model)?.orvane && (
        <MaterialIndexSelect
          value={eye.material}
          fallback={calculation.defaultMaterial}
          onChange={(material) => onChange({ material })}
        />
      )}
      {warnings.length > 0 && (
        <Notice tone="warning" icon={null}>
          {warnings.map((warning) => (
            <p key={warning}>⚠ {warning}</p>
          ))}
        </Notice>
      )}
      <CalculatedLens calculation={calculation} refused={problems[0] ?? null} />
    </FieldProblems>
  );
}

function EyeOptions({ family, measures, onChange }: MeasuresProps & { family: LensFamily }) {
  return (
    <>
      <Checkbox checked={measures.myopiaControl} onChange={(myopiaControl) => onChange({ myopiaControl })}>
        Contrôle de la myopie
      </Checkbox>
      {family !== "rigid" && (measures.addition ?? 0) > 0.5 && (
        <Checkbox
          checked={measures.distantVisionDominant}
          onChange={(distantVisionDominant) => onChange({ distantVisionDominant })}
        >
          Œil directeur en vision de loin
        </Checkbox>
      )}
    </>
  );
}

function ConeChoice({ measures, onChange }: MeasuresProps) {
  return (
    <div
      className={styles.options}
      title="Apex du cône sur la topographie tangentielle (ou instantanée) normalisée"
    >
      <span>Position du cône</span>
      <Segmented
        label="Position du cône"
        look="chips"
        options={CONE_OPTIONS}
        value={measures.conePosition}
        onChange={(conePosition) => onChange({ conePosition })}
      />
    </div>
  );
}

interface MaterialIndexSelectProps {
  value: string | null;
  fallback: string | null;
  onChange(material: string | null): void;
}

function MaterialIndexSelect({ value, fallback, onChange }: MaterialIndexSelectProps) {
  const byDefault = fallback
    ? `Par défaut · ${material_label(fallback)}`
    : `Par défaut (${formatNumber(DEFAULT_MATERIAL_INDEX, 3)})`;
  return (
    <Field label="Matériau (indice du calcul)">
      <Select
        options={[{ value: "", label: byDefault }, ...MATERIAL_OPTIONS]}
        // A file's material may come in its multifocal form.
        value={material_id(lastSegment(value ?? "")) ?? ""}
        onChange={(material) => onChange(material || null)}
      />
    </Field>
  );
}
