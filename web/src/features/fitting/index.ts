export { MeasureForms } from "./calculation/MeasureForms";
export { NewCalculationDialog } from "./calculation/NewCalculationDialog";
export { EyeCard } from "./eye-card/EyeCard";
export { eyePictureRehearsal } from "./eye-card/rehearsal";
export { FittingDialogs } from "./FittingDialogs";
export { EyeViewsProvider, useEyeViews } from "./useEyeViews";
