import { runWhenIdle } from "@/core/idle";
import { eyePictureRehearsal } from "@/features/fitting";
import { wearerListShown } from "@/features/session";

/** Rehearses the drawing of the eye cards, a step at each idle moment, until the list gives way to a wearer. */
export function rehearseEyeCards(): void {
  runWhenIdle(eyePictureRehearsal(), { while: wearerListShown });
}
