import { useLoad } from "@/core/useLoad";
import { orthok_sim_params, simulation_spec } from "@/domain/fluorescein";
import {
  type EyeRecord,
  eyeOf,
  eyesToCompute,
  type FileView,
  orthoKSides,
  topoFileFor,
} from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { FluoSimulator } from "@/features/simulator";

const keratometryOf = ({ kFlat, kSteep, keratometryAxis, eccentricity, steepEccentricity }: EyeRecord) => ({
  kFlat,
  kSteep,
  axis: keratometryAxis,
  eccentricity,
  steepEccentricity,
});

const FIRST_FILE_UNREAD = "Le premier dossier de la série n'a pas pu être lu.";

/**
 * The lens is drawn on the cornea of the file, whose topography the card shows already. On an ortho-K follow-up
 * the window waits for the untreated cornea of the series, which the lenses it proposes are computed on. When
 * that cornea cannot be known, the window still opens on the lens of the file, and says that what it proposes
 * stands on the cornea as measured today.
 */
export function EyeSimulator({ eye, file, onClose }: { eye: EyeRecord; file: FileView; onClose(): void }) {
  const { loadEyesToTakeOver, topoPoints } = useWearerSession();
  const { side, lens, keratometryAxis, hvid } = eye;
  const untreated = useLoad(`cornea:${file.fileId}`, () => loadEyesToTakeOver(file.fileId));
  if (untreated.loading) return null;
  const before = eyeOf(untreated.value?.eyes, side);
  // A lens changed on the untreated cornea is worked out for the eye's refraction before the treatment too.
  const measures = (untreated.value && eyeOf(eyesToCompute(untreated.value), side)) || eye;
  // Only an ortho-K eye's cornea is taken from elsewhere: for any other, the file's own is the right one.
  const unknown =
    orthoKSides([eye]).length === 0
      ? null
      : (untreated.error ?? (untreated.value === null ? FIRST_FILE_UNREAD : null));
  return (
    <FluoSimulator
      {...{ side, hvid, onClose }}
      {...keratometryOf(eye)}
      beforeOrthoK={before && keratometryOf(before)}
      untreatedUnknown={unknown}
      measures={measures}
      fileId={topoFileFor(file, side)}
      points={topoPoints[side]?.points}
      initialVmxm={orthok_sim_params(lens?.parameters, keratometryAxis)}
      initialLens={simulation_spec(lens?.parameters, lens?.model, keratometryAxis)}
    />
  );
}
