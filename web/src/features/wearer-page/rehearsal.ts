import { eyePictureRehearsal } from "@/features/fitting";
import { wearerListShown } from "@/features/session";

/** Rehearses the drawing of the eye cards, a step at each idle moment, until the list gives way to a wearer. */
export function rehearseEyeCards(): void {
  const steps = eyePictureRehearsal();
  const next = () => {
    if (!wearerListShown()) return;
    steps.shift()?.();
    if (steps.length > 0) requestIdleCallback(next);
  };
  requestIdleCallback(next);
}
