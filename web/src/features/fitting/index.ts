export { MeasureForms } from "./calculation/MeasureForms";
export { NewCalculationDialog } from "./calculation/NewCalculationDialog";
export { EyeCard, type EyeCardProps } from "./eye-card/EyeCard";
export { FittingDialogs } from "./FittingDialogs";
export { EyeViewsProvider, type FluoSource, useEyeViews } from "./useEyeViews";
