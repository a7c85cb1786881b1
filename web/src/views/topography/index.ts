export { BandBar, ColourBar } from "./ColourBar";
export { ModeSwitch } from "./ModeSwitch";
export { type MapMarks, OUTLINES } from "./paint-map";
export { ComparisonStats, ReadingRows } from "./ReadingRows";
export { TopographyMap, type TopographyMapProps } from "./TopographyMap";
