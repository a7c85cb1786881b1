export { LensPicture } from "./LensPicture";
