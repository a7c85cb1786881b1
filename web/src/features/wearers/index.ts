export { useWearerDirectory, WearerDirectoryProvider } from "./useWearerDirectory";
export { WearerAvatar, WearerName, WornLensLine, wornLensLabel } from "./WearerBits";
export { WearerListPage } from "./WearerListPage";
export { WearerQuickJump } from "./WearerQuickJump";
