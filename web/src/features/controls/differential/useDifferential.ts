import { useEffect, useMemo } from "react";
import { runWhenIdle } from "@/core/idle";
import { useStoredChoice } from "@/core/storage";
import { useLoad } from "@/core/useLoad";
import { isOrthoKLens } from "@/domain/follow-up";
import { readTreatment, type TreatmentReading, treatmentOf } from "@/domain/follow-up/orthok";
import type { LensRecord } from "@/domain/lens";
import type { Side } from "@/domain/side";
import {
  type CurvatureMode,
  convertTopography,
  DIFFERENCE_MODES,
  type Points,
  polarGrid,
} from "@/domain/topography";
import { eyeOf, topoFileFor } from "@/domain/visits";
import { useWearerSession } from "@/features/session";

export interface Differential {
  side: Side;
  loading: boolean;
  initial: Points | undefined;
  initialLabel: string;
  control: Points | undefined;
  controlLabel: string;
  mode: CurvatureMode;
  onMode(mode: CurvatureMode): void;
  /** Null unless both maps are there and overlap. */
  reading: TreatmentReading | null;
  onImport(): void;
}

/** The two topographies of an eye of the open control, and what their difference shows. Null without an ortho-K lens. */
export function useDifferential(side: Side): Differential | null {
  const session = useWearerSession();
  const [mode, onMode] = useStoredChoice<CurvatureMode>("orthokDiffMode", ["axial", "tangential"]);
  const file = session.isControlFile ? session.selectedFile : null;
  const eye = eyeOf(file?.eyes, side);
  const lens = session.optimData[side]?.before ?? eye?.lens;
  const fileId = file && isOrthoKLens(lens) ? file.fileId : null;

  const loaded = useLoad(fileId && `${fileId} ${side} ${session.controlTopoVersion}`, async () =>
    fileId ? session.readTopography(fileId, side) : null,
  );
  const initial = session.topoPoints[side]?.points;
  const control = loaded.value?.points;
  const pupil = eye?.pupilDiameter;
  const reading = useMemo(
    () => (initial && control ? readTreatment(initial, control, mode, treatmentOf(lens, pupil)) : null),
    [initial, control, mode, lens, pupil],
  );
  useOtherModesRead(initial, control, mode, lens, pupil);

  if (!file || !fileId) return null;
  return {
    side,
    loading: loaded.loading || session.topoLoading[side] === true,
    initial,
    initialLabel: session.fileLabel(topoFileFor(file, side)) ?? "dossier",
    control,
    controlLabel: session.controlTopoLabel(side) ?? "Topographie du contrôle",
    mode,
    onMode,
    reading,
    onImport: () => void session.importControlToposFor(side),
  };
}

/**
 * Reads the difference in the modes that are not shown, a step at a time while the page is idle: the
 * fitter who switches mode sees it at once. Each step keeps its result in the caches that the reading uses.
 */
function useOtherModesRead(
  initial: Points | undefined,
  control: Points | undefined,
  shown: CurvatureMode,
  lens: LensRecord | null | undefined,
  pupil: number | null | undefined,
) {
  useEffect(() => {
    if (!initial || !control) return;
    const steps = DIFFERENCE_MODES.filter(({ value }) => value !== shown).flatMap(({ value: mode }) => [
      () => polarGrid(convertTopography(initial, mode).points),
      () => polarGrid(convertTopography(control, mode).points),
      () => readTreatment(initial, control, mode, treatmentOf(lens, pupil)),
    ]);
    return runWhenIdle(steps, { timeoutMs: IDLE_WAIT_MS });
  }, [initial, control, shown, lens, pupil]);
}

/** Beyond this, a step runs even though the page is busy. */
const IDLE_WAIT_MS = 2000;
