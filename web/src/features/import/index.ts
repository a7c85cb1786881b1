export { DifferenceDialog } from "./DifferenceDialog";
export { SourcesPage, TopographiesPage } from "./deferred";
export { ExamPicker } from "./ExamPicker";
export { bearersOf, findWearerOf, namesakesOf } from "./find-wearer";
export { ImportProvider, type ImportState, useImportState } from "./import-state";
export { type Sources, SourcesProvider, useSources } from "./sources";
