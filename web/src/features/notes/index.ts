export { WearerNotes } from "./WearerNotes";
