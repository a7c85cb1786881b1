export { type Context, prepareCanvas, type Steps, stroke, strokeCircle } from "./canvas";
export { FluoCanvas } from "./FluoCanvas";
export { InlineFluoCanvas } from "./InlineFluoCanvas";
export { type Frame, lensOnEyeAhead, toCanvas, white } from "./paint-scene";
export { eyePointOf, useLensDrag } from "./useLensDrag";
export { type LensMotion, useLensMotion } from "./useLensMotion";
