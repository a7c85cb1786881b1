export { AttachmentsPanel } from "./album/AttachmentsPanel";
export { PhotodocumentationDialog } from "./board/PhotodocumentationDialog";
