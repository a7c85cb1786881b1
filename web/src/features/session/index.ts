export { wearerListShown, whenWearerListShown } from "./list-shown";
export type { WearerSession } from "./session-store";
export { useWearerSession, WearerSessionProvider } from "./useWearerSession";
export { VisitDialog } from "./visit-dialog/VisitDialog";
export { sessionOperationsReady } from "./workspace/bound-operations";
export { type FollowupKind, RENEWAL_CONTROL_MOTIF } from "./workspace/followups";
export { PARKED_WEARERS } from "./workspace/parked-storage";
export type { LocalCalc, ManualLens, OpenWearer, ParkedSession } from "./workspace/state";
