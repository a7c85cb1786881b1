// What a follow-up adds to the card of an eye, on the open file.
import { canBeControlled, controlSummary } from "@/domain/follow-up";
import type { Side } from "@/domain/side";
import { eyeOf } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { DifferentialView } from "../differential/DifferentialView";
import { useDifferential } from "../differential/useDifferential";
import { ControlEntryForm } from "./ControlEntryForm";
import { ControlSummaryCard } from "./ControlSummaryCard";
import { CorrectionDialog } from "./CorrectionDialog";

/** Nothing unless the file is a control and the lens an ortho-K one. */
export function EyeDifferential({ side }: { side: Side }) {
  const differential = useDifferential(side);
  return differential && <DifferentialView {...differential} />;
}

/** The summary of a control, the entry form of another follow-up, nothing for other files. */
export function EyeControl({ side }: { side: Side }) {
  const session = useWearerSession();
  const { selectedFile: file, controlData } = session;
  if (!file || !session.isFollowupFile) return null;
  const eye = eyeOf(file.eyes, side);
  if (session.isControlFile) {
    const summary = controlSummary({
      control: controlData[side],
      answers: session.optimAnswersOf()[side],
      optimisation: session.optimData[side],
      lens: eye?.lens,
    });
    return <ControlSummaryCard side={side} summary={summary} hasLens={canBeControlled(eye?.lens)} />;
  }
  return (
    <ControlEntryForm
      side={side}
      eye={eye}
      sourceLabel={session.measuresLabelOf(side)}
      entry={controlData[side]}
      onChange={(entry) => session.saveControlData({ ...controlData, [side]: entry })}
    />
  );
}

export function EyeCorrection({ side, onClose }: { side: Side; onClose(): void }) {
  const { selectedFile, optimData, lensCorrections, correctControlledLens } = useWearerSession();
  const lens = optimData[side]?.before ?? eyeOf(selectedFile?.eyes, side)?.lens;
  if (!lens) return null;
  return (
    <CorrectionDialog
      side={side}
      lens={lens}
      correction={lensCorrections[side]}
      optimised={optimData[side] !== undefined}
      onSave={async (values, reason) => {
        if (await correctControlledLens(side, values, reason)) onClose();
      }}
      onCancel={onClose}
    />
  );
}
