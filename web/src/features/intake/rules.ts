// What the intake works out, fetched apart from the window's start together with its dialogs.
export {
  blankWearerDraft,
  creationPlan,
  creationRequest,
  examsForWearer,
  fileOfCalculation,
  fileOfStoredCalculation,
  hasNames,
  identityOf,
  newCalcDraft,
  patientByLetters,
  sidesWithLens,
  startFromExams,
  storedCalculationProblem,
  typedMeasures,
  wearerDraftOfPicks,
} from "@/domain/intake";
export { sendFile } from "./send-file";
