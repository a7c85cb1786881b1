export { NotesDrawer } from "./NotesDrawer";
