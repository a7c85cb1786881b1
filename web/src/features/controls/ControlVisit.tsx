import { useEffect, useState } from "react";
import { detectedOf } from "@/domain/follow-up/orthok";
import type { Side } from "@/domain/side";
import { eyeOf } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { DifferentialView } from "./differential/DifferentialView";
import { useDifferential } from "./differential/useDifferential";
import { ControlWindow, type ControlWindowProps } from "./window/ControlWindow";
import type { EyeEntry } from "./window/entry";

/** Whether the control window is open. It opens by itself on a control that has just been created. */
export function useControlVisit() {
  const { selectedFile, isControlFile, freshControl, setFreshControl, followupFromFile } = useWearerSession();
  const [openOn, setOpenOn] = useState<string | null>(null);
  const fileId = selectedFile?.fileId;

  useEffect(() => {
    if (fileId === undefined || freshControl !== fileId) return;
    setOpenOn(fileId);
    setFreshControl(null);
  }, [fileId, freshControl, setFreshControl]);

  if (openOn !== null && openOn !== fileId) setOpenOn(null);
  return {
    open: openOn !== null,
    /** Opens the window on a control; from any other file, creates its control first. */
    start() {
      if (fileId === undefined) return;
      if (isControlFile) setOpenOn(fileId);
      else void followupFromFile(fileId, "control");
    },
    close: () => setOpenOn(null),
  };
}

function useEyeEntry(side: Side): EyeEntry | undefined {
  const { selectedFile: file, optimData, controlData, topoPoints, fileLabel, albumOf } = useWearerSession();
  const differential = useDifferential(side);
  const eye = eyeOf(file?.eyes, side);
  if (!file || !eye) return undefined;
  return {
    eye,
    lens: optimData[side]?.before ?? eye.lens,
    control: controlData[side],
    detected: differential?.reading && detectedOf(differential.reading.analysis),
    sourceLabel: fileLabel(albumOf(side)) ?? "dossier",
    topo: topoPoints[side]?.points,
    followup: differential && <DifferentialView {...differential} />,
  };
}

type ControlVisitProps = Pick<ControlWindowProps, "fluoSources" | "onFluoSource"> & { onClose(): void };

/** The control window on the open control. */
export function ControlVisit({ onClose, ...fluo }: ControlVisitProps) {
  const session = useWearerSession();
  const eyes = { OD: useEyeEntry("OD"), OG: useEyeEntry("OG") };
  return (
    <ControlWindow
      {...fluo}
      subtitle={session.photoLabel(session.currentFileId ?? "")}
      initialSide="OD"
      eyes={eyes}
      tavrelis={useAuth().isStaff}
      savedAnswers={session.optimAnswersOf()}
      onApply={(changes, work) => {
        session.keepOptimWork(work, false);
        void session.applyOptimisations(changes);
        onClose();
      }}
      onClose={(work) => {
        session.keepOptimWork(work, true);
        onClose();
        return session.flushSaves();
      }}
    />
  );
}
