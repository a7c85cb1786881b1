export { BandBar, ColourBar } from "./ColourBar";
export { type MapMarks, OUTLINES } from "./paint-map";
export { ComparisonStats, ReadingRows } from "./ReadingRows";
export { TopographyMap, type TopographyMapProps } from "./TopographyMap";
