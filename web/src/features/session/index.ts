export { useWearerSession, type WearerSession, WearerSessionProvider } from "./useWearerSession";
export { type FollowupKind, RENEWAL_CONTROL_MOTIF } from "./workspace/followups";
export type { LocalCalc, ManualLens, OpenWearer, ParkedSession } from "./workspace/state";
export { ControlEntryForm } from "./ControlEntryForm";
export { InitialMeasures } from "./InitialMeasures";
export { VisitDialog } from "./visit-dialog/VisitDialog";
