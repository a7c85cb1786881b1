export { ControlVisit, useControlVisit } from "./ControlVisit";
export { EyeControl, EyeCorrection, EyeDifferential } from "./card/eye-card-parts";
