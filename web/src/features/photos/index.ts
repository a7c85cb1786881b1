export { AttachmentsPanel } from "./album/AttachmentsPanel";
export { EyeAlbum, WearerPhotodocumentation } from "./session-photos";
