import { useMemo, useState } from "react";
import { calculateEye, chooseFamily, eyeRefusal, startEyeDraft } from "@/domain/calculation";
import { unsentMeasureProblem } from "@/domain/intake";
import { type FittingContext, is_local_only_model, usesEyelidBiometry } from "@/domain/lens";
import { type BySide, bySide, type PerSide, SIDES } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import type { CalcEye, CalcResult } from "@/domain/visits";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Checkbox } from "@/ui/Field";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { KeratoUnitSwitch, useKeratoUnit } from "@/ui/RadiusInput";
import { EyeColumns } from "../EyeColumns";
import parts from "../parts.module.css";
import { useSaving } from "../useSaving";
import styles from "./calculation.module.css";
import { EyeCalculator } from "./EyeCalculator";

interface SaveOptions {
  solanceProgressiveBiometry: boolean;
  /** The file is to be created on the platform. */
  sendToOrvane: boolean;
}

export interface CalculationDialogProps {
  wearerName: string;
  context: FittingContext;
  sourceLabel?: string | null;
  /** Read once, when the dialog opens. */
  initial: Partial<BySide<CalcEye>>;
  /** Shown with an eye's warnings. */
  notices?: PerSide<string>;
  initialBiometry?: boolean;
  editing?: boolean;
  /** Present when the calculation may be sent to the platform. */
  orvane?: { withTopos: boolean } | null;
  onCancel(): void;
  /** The dialog waits for it, and stays open until its owner closes it. */
  onSave(results: BySide<CalcResult>, options: SaveOptions): unknown;
}

const LOCAL_ONLY_NOTE =
  "Vantor K : modèle Tavrelis que Orvane ne connaît pas, le calcul est enregistré sur ce poste.";
const SAME_CALCULATION_NOTE =
  "Même calcul que le serveur Orvane (10 ortho-K, 23 rigides, 10 souples) ; Vantor K selon la règle Tavrelis.";

const NO_LENS = "Aucune lentille calculée : choisissez le type de lentille et le modèle d'un œil au moins.";

function destinationHint(sending: boolean, withTopos: boolean): string {
  if (!sending) return "Enregistré sur ce poste seulement, rien n'est envoyé";
  return withTopos
    ? "Topographies, réfraction et lentilles choisies"
    : "Réfraction, kératométrie et lentilles ; topographie gardée sur le poste, une note le signale aux AT";
}

function saveLabel(editing: boolean, sending: boolean, saving: boolean): string {
  if (sending) return saving ? "Envoi sur Orvane…" : "Créer sur Orvane";
  if (saving) return "Enregistrement…";
  return editing ? "Enregistrer" : "Créer le calcul local";
}

/** Computes the lens of each eye as its measures are typed. It writes nothing itself. */
export function CalculationDialog(props: CalculationDialogProps) {
  const { context, editing = false, orvane, onCancel } = props;
  const [eyes, setEyes] = useState(() => bySide((side) => startEyeDraft(props.initial[side])));
  const [biometry, setBiometry] = useState(props.initialBiometry ?? false);
  const [wantsSending, setWantsSending] = useState(true);
  const { saving, save } = useSaving<"calculation">();
  const { problems, report } = useFieldProblems();
  const [unit] = useKeratoUnit();

  // Looking for the K that a model takes runs the engine many times: not again for a keystroke elsewhere.
  const calculations = useMemo(
    () => bySide((side) => calculateEye(eyes[side], side, context, biometry)),
    [eyes, context, biometry],
  );
  const results = bySide((side) => calculations[side].result);
  const anyEye = (test: (result: CalcResult) => unknown) => SIDES.some((side) => test(results[side]));

  const offersSending = Boolean(orvane) && !editing;
  const localOnly = anyEye(({ model }) => is_local_only_model(model));
  const sending = offersSending && !localOnly && wantsSending;
  const withTopos = orvane?.withTopos ?? false;
  const options = { solanceProgressiveBiometry: biometry, sendToOrvane: sending };
  // What forbids saving: a refused value, one the platform's file would leave out, then what an eye's column
  // shows in red, then the lack of any lens.
  const unsent = SIDES.map((side) => {
    const problem = sending ? unsentMeasureProblem(results[side].measures) : null;
    return problem && `${side} : ${problem}`;
  });
  const refusal =
    problems[0] ??
    unsent.find(Boolean) ??
    SIDES.map((side) => eyeRefusal(calculations[side], unit, sending && withTopos)).find(Boolean) ??
    (anyEye(({ lens }) => lens) || (sending && withTopos) ? null : NO_LENS);

  return (
    <Dialog
      size="xl"
      className={styles.dialog}
      title={editing ? "Modifier le calcul local" : "Nouveau calcul"}
      subtitle={joinPresent([props.wearerName, props.sourceLabel])}
      actions={<KeratoUnitSwitch />}
      onClose={() => saving || onCancel()}
      footer={
        <>
          <div className={parts.footnote}>
            {offersSending && !localOnly ? (
              <>
                <Checkbox checked={wantsSending} disabled={saving !== null} onChange={setWantsSending}>
                  Créer le dossier sur Orvane
                </Checkbox>
                <span className={parts.hint}>{destinationHint(sending, withTopos)}</span>
              </>
            ) : (
              <span className={parts.hint}>{offersSending ? LOCAL_ONLY_NOTE : SAME_CALCULATION_NOTE}</span>
            )}
          </div>
          <Button disabled={saving !== null} onClick={onCancel}>
            Annuler
          </Button>
          <Button
            variant="primary"
            title={refusal ?? undefined}
            disabled={refusal !== null}
            busy={saving !== null}
            onClick={() => save("calculation", () => props.onSave(results, options))}
          >
            {saveLabel(editing, sending, saving !== null)}
          </Button>
        </>
      }
    >
      <FieldProblems report={report}>
        <EyeColumns
          eyes={eyes}
          disabled={saving !== null}
          onFamily={(side, family) => setEyes(chooseFamily(eyes, side, family))}
        >
          {(side) => (
            <EyeCalculator
              side={side}
              eye={eyes[side]}
              calculation={calculations[side]}
              notice={props.notices?.[side]}
              onChange={(change) => setEyes({ ...eyes, [side]: { ...eyes[side], ...change } })}
            />
          )}
        </EyeColumns>
      </FieldProblems>
      {anyEye(({ model }) => model && usesEyelidBiometry(model)) && (
        <Checkbox checked={biometry} disabled={saving !== null} onChange={setBiometry}>
          Solance Progressive : diamètre par la biométrie palpébrale (préférence du compte), sinon règle des
          8,50
        </Checkbox>
      )}
    </Dialog>
  );
}
