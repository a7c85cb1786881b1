import { get_user_preferences } from "@/core/commands/auth";
import { useLoad } from "@/core/useLoad";
import { entryPresbyopia } from "@/domain/calculation";
import { isChild, read_fitter_preferences, STAFF_ROLE } from "@/domain/lens";
import type { BySide } from "@/domain/side";
import type { CalcPreferences, CalcResult } from "@/domain/visits";
import { wearerName } from "@/domain/wearers/wearer";
import { useAuth } from "@/features/account";
import { type LocalCalc, type ManualLens, useWearerSession } from "@/features/session";
import { CalculationDialog } from "./calculation/CalculationDialog";
import { FreeEntryDialog } from "./free-entry/FreeEntryDialog";

interface FittingDialogsProps {
  /** Creates a platform file from the calculation, and closes it. Without it, calculations stay local. */
  onSend?(results: BySide<CalcResult>, preferences: CalcPreferences): unknown;
  /** Opens "Nouveau calcul" again, on the draft that the free entry took the place of. */
  onBackToCalculation?(draft: NonNullable<ManualLens["fromCalc"]>): void;
}

/** The calculation and the free entry that the wearer session has open. */
export function FittingDialogs({ onSend, onBackToCalculation }: FittingDialogsProps) {
  const { localCalc, manualLens } = useWearerSession();
  return (
    <>
      {localCalc && <OpenCalculation calculation={localCalc} onSend={onSend} />}
      {manualLens && <OpenEntry entry={manualLens} onBackToCalculation={onBackToCalculation} />}
    </>
  );
}

function OpenCalculation({ calculation, onSend }: { calculation: LocalCalc } & FittingDialogsProps) {
  const { saveLocalCalc, setLocalCalc } = useWearerSession();
  const { authStatus, isStaff } = useAuth();
  const preferences = read_fitter_preferences(useLoad("preferences", get_user_preferences).value);
  const { wearer, send } = calculation;
  return (
    <CalculationDialog
      wearerName={wearerName(wearer)}
      context={{ birthDate: wearer.birthDate, role: isStaff ? STAFF_ROLE : authStatus.role, preferences }}
      sourceLabel={calculation.sourceLabel}
      initial={calculation.initial}
      notices={calculation.notices}
      initialBiometry={calculation.biometry}
      editing={calculation.editId !== null}
      orvane={onSend && send && authStatus.authenticated ? { withTopos: send.topos.length > 0 } : null}
      onCancel={() => setLocalCalc(null)}
      onSave={(results, { sendToOrvane, ...chosen }) =>
        (sendToOrvane ? onSend : saveLocalCalc)?.(results, chosen)
      }
    />
  );
}

function OpenEntry({ entry, onBackToCalculation }: { entry: ManualLens } & FittingDialogsProps) {
  const { selectedWearer, selectedFile, saveManualLens, setManualLens } = useWearerSession();
  const { authStatus, isStaff } = useAuth();
  const { wearer, fromCalc } = entry;
  const presbyopic = entryPresbyopia(fromCalc, selectedWearer?.wearer.id === wearer.id ? selectedFile : null);

  function goBack() {
    setManualLens(null);
    if (fromCalc) onBackToCalculation?.(fromCalc);
  }

  return (
    <FreeEntryDialog
      wearerName={wearerName(wearer)}
      initial={entry.initial}
      tavrelis={isStaff}
      wearer={{ child: isChild(wearer.birthDate), presbyopic }}
      online={authStatus.authenticated}
      editing={entry.editId !== null}
      onBack={fromCalc && onBackToCalculation ? goBack : undefined}
      onCancel={() => setManualLens(null)}
      onSave={saveManualLens}
    />
  );
}
