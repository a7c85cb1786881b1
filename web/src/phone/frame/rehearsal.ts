import { typeSpecimenSteps } from "@/ui/type-specimen";
import { resumable } from "../kit/ahead";
import { pictureRehearsal } from "../studio/rehearsal";

/**
 * What the first screens of a start rehearse while they are left alone, until the first touch or key: the
 * typeface in each of its sizes and weights, then the pictures of a wearer's screen and of the studio. A screen
 * shown later goes on from the step that the last one reached.
 */
export const rehearseStart = resumable(() => [
  ...typeSpecimenSteps(),
  ...pictureRehearsal(window.innerWidth),
]);
