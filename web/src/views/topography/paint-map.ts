import type { Side } from "@/domain/side";
import { type Disc, type Frame, type Palette, type PolarGrid, rasterise, TURN } from "@/domain/topography";

export interface MapMarks {
  opticalZone?: Disc | null;
  island?: Disc | null;
}

/** Lengths of `frame` are CSS pixels. */
interface MapPicture {
  grid: PolarGrid;
  palette: Palette;
  frame: Frame;
  /** Draws the millimetre circles, and T and N when the side is known. */
  graduated: boolean;
  side?: Side | null;
  /** Marks the corneal centre on a picture that is not graduated. */
  centred: boolean;
  zone?: Disc | null;
  marks?: MapMarks | null;
  /** The screen's by default. */
  pixelRatio?: number;
}

/** How each outline is drawn, here and in the legends. */
export const OUTLINES = {
  zone: { colour: "#0f172a", dash: [] },
  opticalZone: { colour: "#ffffff", dash: [5, 3] },
  island: { colour: "#f0abfc", dash: [2, 2] },
} as const;

const INK = "#0f172a";
const MUTED_INK = "#475569";
const GRADUATION = "rgba(15, 23, 42, 0.2)";
const HALO = "rgba(255, 255, 255, 0.75)";
const FONT = '"Fira Sans", sans-serif';
/** Millimetre circles closer than this many pixels are not numbered. */
const MIN_NUMBERED_GAP = 24;

type Context = CanvasRenderingContext2D;

const lastRasters = new WeakMap<PolarGrid, { inputs: unknown[]; colours: ImageData["data"] }>();

/** Fitters go back and forth between consultations: a grid keeps the pixels it was last drawn with. */
function coloursOf(grid: PolarGrid, palette: Palette, frame: Frame) {
  const inputs = [palette.pixels, palette.low, palette.high, frame.side, frame.radius, frame.extent];
  const last = lastRasters.get(grid);
  if (last?.inputs.every((input, place) => input === inputs[place])) return last.colours;
  const colours = rasterise(grid, palette, frame);
  lastRasters.set(grid, { inputs, colours });
  return colours;
}

/** Sizes the canvas for the screen and draws the whole picture on it. */
export function paintMap(canvas: HTMLCanvasElement, picture: MapPicture): void {
  const { grid, palette, frame, zone, marks, pixelRatio = window.devicePixelRatio } = picture;
  const pixels = Math.max(1, Math.round(frame.side * pixelRatio));
  const ratio = pixels / frame.side;
  canvas.width = pixels;
  canvas.height = pixels;
  // Keeps the picture in main memory, where its pixels are computed and from where callers copy it.
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) return;

  const colours = coloursOf(grid, palette, { ...frame, side: pixels, radius: frame.radius * ratio });
  context.putImageData(new ImageData(colours, pixels), 0, 0);

  context.setTransform(ratio, 0, 0, ratio, pixels / 2, pixels / 2);
  const perMm = frame.radius / frame.extent;
  if (picture.graduated) drawGraduations(context, frame);
  if (picture.graduated && picture.side) drawSides(context, frame, picture.side);
  if (picture.graduated || picture.centred) drawCentre(context);
  if (zone) drawOutline(context, zone, perMm, "zone");
  if (marks?.opticalZone) drawOutline(context, marks.opticalZone, perMm, "opticalZone");
  if (marks?.island) drawOutline(context, marks.island, perMm, "island");
}

function strokeCircle(context: Context, x: number, y: number, radius: number) {
  context.beginPath();
  context.arc(x, y, radius, 0, TURN);
  context.stroke();
}

function drawGraduations(context: Context, { radius, extent }: Frame) {
  const perMm = radius / extent;
  context.strokeStyle = GRADUATION;
  context.lineWidth = 1;
  context.stroke(new Path2D(`M${-radius} 0H${radius}M0 ${-radius}V${radius}`));
  for (let mm = 1; mm <= extent; mm++) strokeCircle(context, 0, 0, mm * perMm);
  if (perMm < MIN_NUMBERED_GAP) return;

  context.font = `500 10px ${FONT}`;
  context.textAlign = "left";
  context.fillStyle = INK;
  context.strokeStyle = HALO;
  context.lineWidth = 2;
  context.lineJoin = "round";
  for (let mm = 1; mm <= extent; mm++) {
    const label = mm + 1 > extent ? `${mm} mm` : `${mm}`;
    context.strokeText(label, 4, mm * perMm - 4);
    context.fillText(label, 4, mm * perMm - 4);
  }
}

function drawSides(context: Context, frame: Frame, side: Side) {
  const nasal = ((side === "OD" ? 1 : -1) * (frame.radius + frame.side / 2 + 2)) / 2;
  context.font = `600 12px ${FONT}`;
  context.textAlign = "center";
  context.textBaseline = "middle";
  context.fillStyle = MUTED_INK;
  context.fillText("N", nasal, 0);
  context.fillText("T", -nasal, 0);
}

function drawCentre(context: Context) {
  const cross = new Path2D("M-4 0H4M0 -4V4");
  for (const [colour, width] of [
    [HALO, 3],
    [INK, 1.25],
  ] as const) {
    context.strokeStyle = colour;
    context.lineWidth = width;
    context.stroke(cross);
  }
}

function drawOutline(
  context: Context,
  { center, diameter }: Disc,
  perMm: number,
  kind: keyof typeof OUTLINES,
) {
  context.strokeStyle = OUTLINES[kind].colour;
  context.lineWidth = 1.5;
  context.setLineDash(OUTLINES[kind].dash);
  strokeCircle(context, center.x * perMm, -center.y * perMm, (diameter / 2) * perMm);
}
