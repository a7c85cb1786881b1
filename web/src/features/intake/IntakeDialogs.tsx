import { useAuth } from "@/features/account";
import { FittingDialogs, NewCalculationDialog } from "@/features/fitting";
import { NewWearerDialog } from "./NewWearerDialog";
import { useIntake } from "./useIntake";

/** The dialogs from a new wearer to a calculated or entered lens, over whichever page opened them. */
export function IntakeDialogs() {
  const intake = useIntake();
  const { isStaff } = useAuth();
  return (
    <>
      {intake.createModal && (
        <NewWearerDialog
          draft={intake.createModal}
          onChange={intake.setCreateModal}
          onClose={() => intake.setCreateModal(null)}
          phase={intake.createPhase}
          needsAccount={isStaff}
          onCreate={intake.handleCreateWearerAndImport}
        />
      )}
      {intake.newCalcModal && (
        <NewCalculationDialog
          draft={intake.newCalcModal}
          onChange={intake.setNewCalcModal}
          onClose={() => intake.setNewCalcModal(null)}
          reading={intake.newCalcReading}
          onContinue={intake.continueNewCalc}
          onManual={intake.newCalcManual}
        />
      )}
      <FittingDialogs onSend={intake.sendCalcToOrvane} onBackToCalculation={intake.setNewCalcModal} />
    </>
  );
}
