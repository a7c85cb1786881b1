export { type Context, prepareCanvas, stroke, strokeCircle } from "./canvas";
export { FluoCanvas } from "./FluoCanvas";
export { centredLensMap, InlineFluoCanvas } from "./InlineFluoCanvas";
export { type Frame, toCanvas, white } from "./paint-scene";
export { eyePointOf, useLensDrag } from "./useLensDrag";
export { type LensMotion, useLensMotion } from "./useLensMotion";
