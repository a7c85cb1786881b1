import type { ReactNode } from "react";
import { requiredContext } from "@/core/context";
import { errorText } from "@/core/invoke";
import type { ExamPick, Patient } from "@/domain/topography";
import { useAuth } from "@/features/account";
import { bearersOf } from "@/features/import";
import { useNotify } from "@/ui/Toasts";
import { intakeRules, intakeRulesReady } from "./rules-ready";
import { useCalculationSending } from "./useCalculationSending";
import { useNewCalculation } from "./useNewCalculation";
import { useNewWearer } from "./useNewWearer";

function useIntakeState() {
  const notify = useNotify();
  const { authStatus } = useAuth();
  const newCalculation = useNewCalculation();
  const newWearer = useNewWearer(newCalculation.startCalculation);

  /**
   * Takes a patient's exams to a new calculation, by way of a new wearer when the patient is none yet. Exams
   * that several wearers' names bear are left for the fitter to take from the right wearer's page: a new wearer
   * would be one more of that name.
   */
  async function importPicks(patient: Patient, picks: ExamPick[]) {
    try {
      // Asked for from the topographies' page, which may be drawn before the rules are there.
      const [bearers] = await Promise.all([bearersOf(patient), intakeRulesReady()]);
      if (bearers.length === 1) newCalculation.openNewCalcModal(bearers[0], picks);
      else if (bearers.length > 1)
        notify(
          "info",
          `${bearers.length} porteurs à ce nom`,
          "Ouvrez le bon porteur dans « Porteurs », puis lancez un nouveau calcul pour choisir ces topographies. S'il s'agit d'un autre encore, créez-le avec « Nouveau porteur ».",
        );
      else if (!authStatus.tavrelisStaff)
        newWearer.setCreateModal(intakeRules().wearerDraftOfPicks(patient, picks));
      else
        notify(
          "info",
          "Importez depuis la fiche du porteur",
          "Avec un compte Tavrelis, ouvrez le porteur dans « Porteurs », puis lancez un nouveau calcul pour choisir ces topographies. S'il n'existe pas encore, créez-le avec « Nouveau porteur ».",
        );
    } catch (error) {
      notify("error", "Import impossible", errorText(error));
    }
  }

  return { ...newWearer, ...newCalculation, ...useCalculationSending(), importPicks };
}

/** The road from exams to a platform file: new wearer, new calculation, and the sending of a calculation. */
type Intake = ReturnType<typeof useIntakeState>;

const [IntakeContext, useIntake] = requiredContext<Intake>("useIntake");

export { useIntake };

export function IntakeProvider({ children }: { children: ReactNode }) {
  return <IntakeContext value={useIntakeState()}>{children}</IntakeContext>;
}
