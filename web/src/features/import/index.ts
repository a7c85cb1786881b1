export { DifferenceDialog } from "./DifferenceDialog";
export { ExamPicker } from "./ExamPicker";
export { findWearerOf } from "./find-wearer";
export { ImportProvider, type ImportState, useImportState } from "./import-state";
export { SourcesPage } from "./SourcesPage";
export { type Sources, SourcesProvider, useSources } from "./sources";
export { TopographiesPage } from "./TopographiesPage";
