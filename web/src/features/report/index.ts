export { ReportDialog } from "./ReportDialog";
export type { ReportSubject } from "./subject";
