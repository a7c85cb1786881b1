import type { BySide } from "../side";
import { joinPresent } from "../text";

interface PhotoShot {
  id: string;
  /** Empty when it is the only shot of its step. */
  label: string;
}

export interface PhotoStep {
  id: string;
  /** Also the key by which a label leads back to the step. */
  title: string;
  settings: string[];
  instructions: string;
  /** What must be visible. */
  checks: string[];
  shots: PhotoShot[];
  /** Something to note with each photo, such as the light used. */
  choice?: { label: string; options: string[] };
  illustration: string;
}

/** The slit-lamp photos that document the fit of one eye. */
export interface PhotoProtocol {
  id: string;
  lens: string;
  title: string;
  steps: PhotoStep[];
}

export type PhotoProtocols = Partial<BySide<PhotoProtocol>>;

interface ShotPosition {
  stepIndex: number;
  shotIndex: number;
}

const SEPARATOR = " · ";

export const countShots = (protocol: PhotoProtocol): number =>
  protocol.steps.reduce((count, step) => count + step.shots.length, 0);

/** The label by which a stored photo is recognised as this shot. */
export function shotLabel(
  protocol: PhotoProtocol,
  stepIndex: number,
  shotIndex: number,
  choice?: string | null,
): string {
  const step = protocol.steps[stepIndex];
  const shot = step?.shots[shotIndex];
  if (!shot) return protocol.lens;
  const noted = choice && step.choice ? `${step.choice.label} ${choice}`.toLowerCase() : null;
  const numbered = `${stepIndex + 1}/${protocol.steps.length} ${step.title}`;
  return joinPresent([protocol.lens, numbered, shot.label, noted], SEPARATOR);
}

/** Goes by the step's title and not by its number, so that a label outlives a change of the protocol. */
export function parseShotLabel(
  protocol: PhotoProtocol,
  label: string | null | undefined,
): ShotPosition | null {
  const [lens, numbered, shotName] = (label ?? "").split(SEPARATOR);
  if (lens !== protocol.lens || numbered === undefined) return null;

  const title = numbered.replace(/^\d+\/\d+ /, "");
  const stepIndex = protocol.steps.findIndex((step) => step.title === title);
  if (stepIndex < 0) return null;

  const { shots } = protocol.steps[stepIndex];
  const shotIndex = shots.length === 1 ? 0 : shots.findIndex((shot) => shot.label === shotName);
  return shotIndex < 0 ? null : { stepIndex, shotIndex };
}

/** `slots[step][shot]` is the first photo labelled for that shot. All the rest are `others`. */
export function fillSlots<Photo extends { label: string | null }>(
  protocol: PhotoProtocol,
  photos: readonly Photo[],
): { slots: (Photo | null)[][]; others: Photo[] } {
  const slots = protocol.steps.map((step) => step.shots.map((): Photo | null => null));
  const others: Photo[] = [];
  for (const photo of photos) {
    const at = parseShotLabel(protocol, photo.label);
    if (at && !slots[at.stepIndex][at.shotIndex]) slots[at.stepIndex][at.shotIndex] = photo;
    else others.push(photo);
  }
  return { slots, others };
}
