import { useEffect } from "react";
import { useLatest } from "@/core/useLatest";
import { hasToolChanges } from "@/domain/follow-up";
import { detectedOf } from "@/domain/follow-up/orthok";
import type { Side } from "@/domain/side";
import { eyeOf, nightsSince } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { DifferentialView } from "./differential/DifferentialView";
import { useDifferential } from "./differential/useDifferential";
import { ControlWindow } from "./window/ControlWindow";
import type { EyeEntry } from "./window/entry";

/** Calls `open` once, when a control that has just been created becomes the open file. */
export function useFreshControl(open: () => void): void {
  const { selectedFile, freshControl, setFreshControl } = useWearerSession();
  const ready = selectedFile?.fileId === freshControl;
  const latestOpen = useLatest(open);
  useEffect(() => {
    if (!ready) return;
    setFreshControl(null);
    latestOpen.current();
  }, [ready, setFreshControl, latestOpen]);
}

function useEyeEntry(side: Side): EyeEntry | undefined {
  const { selectedFile: file, optimData, controlData, topoPoints, measuresLabelOf } = useWearerSession();
  const differential = useDifferential(side);
  const eye = eyeOf(file?.eyes, side);
  if (!file || !eye) return undefined;
  return {
    eye,
    lens: optimData[side]?.before ?? eye.lens,
    optimised: hasToolChanges(optimData[side]?.tools),
    applied: optimData[side]?.tools,
    control: controlData[side],
    detected: differential?.reading && detectedOf(differential.reading.analysis),
    sourceLabel: measuresLabelOf(side),
    topo: topoPoints[side]?.points,
    followup: differential && <DifferentialView {...differential} />,
  };
}

/** The nights that the lenses can have been worn, from the first fitting to the day of the open control. */
function useNightsAllowed(): number | null {
  const { fittingDates, dossierOfFile, localFiles, currentFileId } = useWearerSession();
  if (!currentFileId) return null;
  const control = localFiles.find(({ id }) => id === currentFileId);
  return nightsSince(fittingDates[dossierOfFile(currentFileId)], control?.createdAt);
}

/** The control window on the open control. */
export function ControlVisit({ onClose }: { onClose(): void }) {
  const session = useWearerSession();
  const eyes = { OD: useEyeEntry("OD"), OG: useEyeEntry("OG") };
  return (
    <ControlWindow
      subtitle={session.photoLabel(session.currentFileId ?? "")}
      initialSide="OD"
      eyes={eyes}
      tavrelis={useAuth().isStaff}
      savedAnswers={session.optimAnswersOf()}
      nightsAllowed={useNightsAllowed()}
      onApply={(changes, work) => {
        session.keepOptimWork(work, false);
        return session.applyOptimisations(changes);
      }}
      onClose={(work) => {
        session.keepOptimWork(work, true);
        onClose();
        return session.flushSaves();
      }}
    />
  );
}
