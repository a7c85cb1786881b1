export { useWearerDirectory, WearerDirectoryProvider } from "./useWearerDirectory";
export { NO_WORN_LENS, WearerAvatar, WearerName, WornLensLine, wornLensLabel } from "./WearerBits";
export { WearerListPage } from "./WearerListPage";
export { WearerQuickJump } from "./WearerQuickJump";
