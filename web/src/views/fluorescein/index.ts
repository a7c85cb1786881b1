export { type Context, prepareCanvas, stroke, strokeCircle } from "./canvas";
export type { EyePictures } from "./eye-backdrop";
export { eyePicturesOf, FluoCanvas, paintFluo } from "./FluoCanvas";
export { centredLensMap, InlineFluoCanvas } from "./InlineFluoCanvas";
export { madeUpEye } from "./made-up-eye";
export { type Frame, toCanvas, white } from "./paint-scene";
export { prepareTearLayer } from "./tear-layer-raster";
export { eyePointOf, useLensDrag } from "./useLensDrag";
export { type LensMotion, useLensMotion } from "./useLensMotion";
