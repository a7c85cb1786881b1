export { ControlVisit, useFreshControl } from "./ControlVisit";
export { EyeControl, EyeCorrection, EyeDifferential } from "./card/eye-card-parts";
