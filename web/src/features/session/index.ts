export { useWearerSession, type WearerSession, WearerSessionProvider } from "./useWearerSession";
export type { FollowupKind } from "./workspace/followups";
export type { LocalCalc, ManualLens, OpenWearer, ParkedSession } from "./workspace/state";
