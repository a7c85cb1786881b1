export { OpenFileReport } from "./OpenFileReport";
