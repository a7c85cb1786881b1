export { VevuderFile } from "./VevuderFile";
