import { useRef, useState } from "react";
import {
  correctedParameters,
  correctLens,
  type LensCorrection,
  lensDifferences,
  MAX_REASON_LENGTH,
} from "@/domain/follow-up";
import {
  between_steps_problem,
  displayed_parameters,
  type LensRecord,
  made_range,
  model_label,
  PARAM,
  type ParameterValues,
  parameter_step,
  parameterName,
  parameterValues,
  steep_order_problem,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { lengthProblem } from "@/domain/text";
import { Button } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { Dialog } from "@/ui/Dialog";
import { Field, FieldError, TextArea } from "@/ui/Field";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { Notice } from "@/ui/Notice";
import { NumberField } from "@/ui/NumberField";
import { Segmented } from "@/ui/Segmented";
import styles from "./card.module.css";

const REASONS = [
  "Lentille d'essai posée au contrôle",
  "Commande modifiée",
  "Lentille refaite",
  "Optimisation précédente non commandée",
].map((reason) => ({ value: reason, label: reason }));

// A lens's axes are made, and ordered, in whole degrees.
const AXES: ReadonlySet<string> = new Set([PARAM.cylinderAxis, PARAM.cornealAxis]);

interface CorrectionDialogProps {
  side: Side;
  /** As controlled: before any optimisation. */
  lens: LensRecord;
  correction: LensCorrection | undefined;
  optimised: boolean;
  /** `values` holds only the parameters that were changed. */
  onSave(values: ParameterValues, reason: string): void;
  onCancel(): void;
}

function obstacleToSaving(reason: string, valuesChanged: boolean, correction: LensCorrection | undefined) {
  if (reason === "") return "Indiquez la raison de la correction";
  return valuesChanged || (correction && correction.reason !== reason) ? undefined : "Aucune valeur modifiée";
}

/** For when the lens on the wearer's eye is not the one that the earlier file holds. */
export function CorrectionDialog({
  side,
  lens,
  correction,
  optimised,
  onSave,
  onCancel,
}: CorrectionDialogProps) {
  const [typed, setTyped] = useState<ParameterValues>({});
  const [reason, setReason] = useState(correction?.reason ?? "");
  const reasonField = useRef<HTMLTextAreaElement>(null);

  const corrected = correctLens(lens, typed);
  const values = parameterValues(corrected.parameters);
  const changed = Object.keys(lensDifferences(lens, corrected));
  const takenOver = correction
    ? correctedParameters(correction, corrected)
    : lensDifferences(lens, corrected);
  // A value the model is not made in stays on its field with the range, and keeps the correction from saving.
  const { problems, report } = useFieldProblems();
  // A longer reason stays whole with its count, and the correction waits: none is cut without a word.
  const tooLong = lengthProblem(reason.trim(), MAX_REASON_LENGTH);
  // A lens is made in steps, a soft one in a few sizes: a value typed between them is no lens the wearer has.
  const sizeProblem = (name: string) =>
    name in typed ? between_steps_problem(lens.model, name, values[name]) : null;
  // Nor is a steep radius flatter than the flat one, which the lens card refuses as it is typed.
  const crossed = changed.length > 0 ? steep_order_problem(corrected.parameters) : null;
  const obstacle =
    problems[0] ??
    changed.map(sizeProblem).find(Boolean) ??
    crossed ??
    (tooLong && `Raison trop longue (${tooLong})`) ??
    obstacleToSaving(reason.trim(), changed.length > 0, correction);
  const eyeName = SIDE_LABELS[side].toLowerCase();

  return (
    <Dialog
      data-side={side}
      title={`Corriger la lentille contrôlée · ${side}`}
      aria-labelledby={undefined}
      aria-label={`Corriger la lentille contrôlée, ${eyeName}`}
      subtitle={`${model_label(lens.model) || "Lentille"} reprise du dossier d'avant. Tapez les valeurs de la lentille que le porteur a sur l'œil : elles sont gardées telles quelles, rien n'est recalculé. Le modèle et le matériau ne changent pas.`}
      onClose={onCancel}
      footer={
        <>
          <Button onClick={onCancel}>Annuler</Button>
          <Button
            variant="primary"
            disabled={obstacle !== undefined}
            title={obstacle}
            onClick={() =>
              onSave(Object.fromEntries(changed.map((name) => [name, values[name]])), reason.trim())
            }
          >
            Enregistrer la correction
          </Button>
        </>
      }
    >
      <FieldProblems report={report}>
        <div className={styles.parameters}>
          {displayed_parameters(lens.parameters).map(({ key, label, raw }) => {
            const name = parameterName(key);
            const step = parameter_step(name);
            return (
              <Field
                key={key}
                label={label}
                className={cx(name in takenOver && styles.corrected)}
                hint={name in takenOver && `reprise : ${formatNumber(takenOver[name])}`}
                error={sizeProblem(name)}
              >
                <NumberField
                  aria-label={label}
                  step={step}
                  decimals={step < 1 ? 2 : 0}
                  // Written on the lens and its order to the hundredth.
                  places={2}
                  whole={AXES.has(name)}
                  {...made_range(lens.model, name)}
                  holdRefused
                  value={values[name]}
                  onChange={(value) => setTyped({ ...typed, [name]: value ?? raw })}
                />
              </Field>
            );
          })}
        </div>
        <FieldError>{crossed}</FieldError>
      </FieldProblems>
      <div className={styles.reason}>
        <h3>Pourquoi ? (obligatoire)</h3>
        <Segmented
          look="chips"
          size="sm"
          label="Raisons courantes"
          options={REASONS}
          value={reason.trim()}
          onChange={(chosen) => {
            setReason(chosen);
            reasonField.current?.focus();
          }}
        />
        <TextArea
          ref={reasonField}
          rows={2}
          aria-label="Pourquoi ? (obligatoire)"
          placeholder="Ce qui explique la différence avec la lentille reprise (ex. lentille d'essai K 7,70 posée en magasin)"
          aria-invalid={tooLong !== null || undefined}
          value={reason}
          onChange={setReason}
        />
        {tooLong && <Notice tone="error">{tooLong}</Notice>}
      </div>
      {optimised && changed.length > 0 && (
        <Notice tone="warning">
          L'optimisation de l'{eyeName} est retirée : elle a été faite sur l'autre lentille. Refaites-la
          ensuite sur la lentille corrigée.
        </Notice>
      )}
    </Dialog>
  );
}
