export {
  CalculationDialog,
  type CalculationDialogProps,
  type SaveOptions,
} from "./calculation/CalculationDialog";
export { MeasureForms } from "./calculation/MeasureForms";
export { NewCalculationDialog } from "./calculation/NewCalculationDialog";
