import { OVER_REFRACTION_RANGES } from "@/domain/follow-up";
import {
  ANSWER_LABELS,
  clearanceRange,
  type Evaluation,
  orderLine,
  type Question,
  type TrialLens,
  targetClearance,
  VEVUDER_TEXT_LIMITS,
  WEAR_MINUTES,
} from "@/domain/scleral";
import { Checkbox, Field, FieldError, TextArea, TextInput } from "@/ui/Field";
import { useLimitedText } from "@/ui/limited-text";
import { type EyeProps, EyeSection } from "./EyeSection";
import { Amount, Checks, Choice, Fields, Measure, POWER } from "./fields";
import styles from "./VevuderPanel.module.css";

function titleOf({ lens, ref, wearMinutes }: TrialLens): string {
  const name = lens ? "lentille portée" : ref || "lentille d'essai";
  return `Évaluation · ${name}${wearMinutes === null ? "" : ` après ${wearMinutes} min`}`;
}

export function EvaluationCard({ side, eye: { trial, evaluation }, onChange }: EyeProps) {
  const { overRef } = evaluation;
  const set = (change: Partial<Evaluation>) => onChange({ evaluation: { ...evaluation, ...change } });
  const setOverRef = (change: Partial<typeof overRef>) => set({ overRef: { ...overRef, ...change } });
  const acuity = useLimitedText("Acuité", evaluation.acuity ?? "", VEVUDER_TEXT_LIMITS.acuity, (acuity) =>
    set({ acuity }),
  );
  const comment = useLimitedText(
    "Observations",
    evaluation.comment ?? "",
    VEVUDER_TEXT_LIMITS.comment,
    (comment) => set({ comment }),
  );

  const choice = (question: Question, label: string) => (
    <Choice<string>
      label={label}
      labels={ANSWER_LABELS[question]}
      value={evaluation[question]}
      onChange={(answer) => set({ [question]: answer })}
    />
  );
  const check = (finding: "fluoBeyondLimbus" | "debris" | "reboundRedness", label: string) => (
    <Checkbox checked={evaluation[finding] ?? false} onChange={(seen) => set({ [finding]: seen })}>
      {label}
    </Checkbox>
  );

  return (
    <EyeSection side={side} title={titleOf(trial)}>
      {trial.lens && <p className={styles.result}>{orderLine(trial.lens)}</p>}
      <Fields title="Port">
        <Field label="Acuité" error={acuity.problem}>
          <TextInput placeholder="10/10" {...acuity.field} />
        </Field>
        {choice("comfort", "Confort")}
        <Measure
          label="Port par jour (h)"
          step={1}
          min={0}
          max={24}
          value={evaluation.dailyWearHours}
          onChange={(dailyWearHours) => set({ dailyWearHours })}
        />
        <Measure
          label="Portée depuis (min)"
          step={15}
          {...WEAR_MINUTES}
          whole
          value={trial.wearMinutes}
          onChange={(wearMinutes) => onChange({ trial: { ...trial, wearMinutes } })}
        />
      </Fields>
      <Fields title="Diamètre et clairances">
        {choice("limbalDots", "Points limbiques")}
        <Measure
          label="Clairance centrale (µm)"
          step={25}
          whole
          {...clearanceRange(trial)}
          placeholder={`cible ${targetClearance(trial)}`}
          value={evaluation.centralClearance}
          onChange={(centralClearance) => set({ centralClearance })}
        />
        {choice("limbalClearance", "Clairance limbique")}
        <Checks>{check("fluoBeyondLimbus", "La fluo déborde au-delà du limbe")}</Checks>
      </Fields>
      <Fields title="Alignement scléral">
        {choice("fluoPattern", "Image fluo")}
        {choice("landingH", "Appui horizontal")}
        {choice("landingV", "Appui vertical")}
        {choice("decentration", "Centrage")}
        <Checks>
          {check("debris", "Débris ou buée dans le réservoir")}
          {check("reboundRedness", "Rougeur au retrait")}
        </Checks>
      </Fields>
      <Fields title="Sur-réfraction">
        <Amount
          label="Sphère"
          {...POWER}
          {...OVER_REFRACTION_RANGES.sphere}
          value={overRef.sphere}
          onChange={(sphere) => setOverRef({ sphere })}
        />
        <Amount
          label="Cylindre"
          {...POWER}
          {...OVER_REFRACTION_RANGES.cyl}
          value={overRef.cylinder}
          onChange={(cylinder) => setOverRef({ cylinder })}
        />
        <Amount
          label="Axe"
          step={5}
          whole
          min={0}
          max={180}
          value={overRef.axis}
          onChange={(axis) => setOverRef({ axis })}
        />
        {choice("flexure", "Kérato sur lentille")}
        <Measure
          label="Rotation des repères (°)"
          step={5}
          whole
          min={0}
          max={90}
          value={evaluation.rotation}
          onChange={(rotation) => set({ rotation })}
        />
        {choice("rotationDir", "Sens (vu par l'examinateur)")}
      </Fields>
      <TextArea rows={2} aria-label="Observations" placeholder="Observations…" {...comment.field} />
      <FieldError>{comment.problem}</FieldError>
    </EyeSection>
  );
}
