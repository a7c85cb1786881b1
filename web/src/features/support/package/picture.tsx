import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { KERATOMETRIC_INDEX } from "@/domain/keratometry";
import { formatNumber } from "@/domain/numbers";
import type { Picture, Subject } from "@/domain/support";
import { bandsOfRange, COLOUR_STOPS, type Range } from "@/domain/topography";
import { type Context, InlineFluoCanvas } from "@/views/fluorescein";
import { TopographyMap } from "@/views/topography";
import { encodeCanvas } from "../images";

/** The sheet is laid out in units of this many pixels. */
const SCALE = 2;
const SHEET = { width: 576, height: 648 };
const CENTRE = SHEET.width / 2;
const VIEW = { x: 28, y: 64, size: 520 };
const BAND = { x: CENTRE - 130, y: 602, width: 260, height: 14 };

const PENS = {
  title: { font: '600 19px "Fira Sans"', colour: "#0f172a", y: 30 },
  subtitle: { font: '400 13px "Fira Sans"', colour: "#64748b", y: 51 },
  value: { font: '600 12px "Fira Sans"', colour: "#475569", y: 613 },
  meaning: { font: '400 12px "Fira Sans"', colour: "#94a3b8", y: 628 },
};

function write(
  context: Context,
  pen: keyof typeof PENS,
  text: string,
  x = CENTRE,
  align: CanvasTextAlign = "center",
) {
  context.font = PENS[pen].font;
  context.fillStyle = PENS[pen].colour;
  context.textAlign = align;
  context.fillText(text, x, PENS[pen].y, SHEET.width - 20);
}

function labelEnds(context: Context, pen: keyof typeof PENS, [low, high]: string[]) {
  write(context, pen, low, BAND.x - 10, "right");
  write(context, pen, high, BAND.x + BAND.width + 10, "left");
}

function drawCurvatureLegend(context: Context, range: Range) {
  const ramp = context.createLinearGradient(BAND.x, 0, BAND.x + BAND.width, 0);
  for (const [at, colour] of COLOUR_STOPS.entries())
    ramp.addColorStop(at / (COLOUR_STOPS.length - 1), colour);
  context.fillStyle = ramp;
  context.fillRect(BAND.x, BAND.y, BAND.width, BAND.height);
  labelEnds(
    context,
    "value",
    range.map((power) => `${formatNumber(power, 1)} D`),
  );
  labelEnds(
    context,
    "meaning",
    range.map((power) => `${formatNumber(KERATOMETRIC_INDEX / power)} mm`),
  );
}

function drawDifferenceLegend(context: Context, range: Range) {
  const { colors, max, step } = bandsOfRange(range);
  for (const [at, colour] of colors.entries()) {
    const start = (at * BAND.width) / colors.length;
    context.fillStyle = colour;
    // To the end of the band, so that no seam shows between two cells.
    context.fillRect(BAND.x + start, BAND.y, BAND.width - start, BAND.height);
  }
  const dioptres = (value: number) => `${formatNumber(value, step < 0.5 ? 2 : 1, { signed: true })} D`;
  labelEnds(context, "value", [-max, max].map(dioptres));
  labelEnds(context, "meaning", ["aplatissement", "cambrure"]);
}

function drawLegend(context: Context, subject: Subject) {
  if (subject.scale === "fluo") write(context, "value", "Simulation du logiciel, pas une photo");
  else if (subject.scale === "difference") drawDifferenceLegend(context, subject.range);
  else if (subject.range) drawCurvatureLegend(context, subject.range);
}

function View({ side, subject }: Picture) {
  if (subject.scale === "fluo") {
    const { eye, points } = subject;
    return (
      <InlineFluoCanvas
        params={eye.lens?.parameters}
        model={eye.lens?.model}
        eye={eye}
        topoPoints={points}
        size={VIEW.size * SCALE}
      />
    );
  }
  const { map, ...look } = subject;
  return (
    <TopographyMap
      points={map.points}
      meridianNumber={map.meridianNumber}
      {...look}
      side={side}
      size={VIEW.size}
      pixelRatio={SCALE}
    />
  );
}

/** What the screen would show, drawn away from it. Null when it draws nothing. */
function renderView(picture: Picture): HTMLCanvasElement | null {
  const host = document.createElement("div");
  const root = createRoot(host);
  flushSync(() => root.render(<View {...picture} />));
  const canvas = host.querySelector("canvas");
  root.unmount();
  return canvas;
}

/** A titled PNG with its legend. Null when there is nothing to draw. */
export async function drawPicture(picture: Picture): Promise<Blob | null> {
  const { title, subtitle, subject } = picture;
  // A canvas does not wait for a font. The text chooses the font's subsets.
  await Promise.all(
    [400, 500, 600].map((weight) => document.fonts.load(`${weight} 12px "Fira Sans"`, title + subtitle)),
  );

  const view = renderView(picture);
  const sheet = document.createElement("canvas");
  sheet.width = SHEET.width * SCALE;
  sheet.height = SHEET.height * SCALE;
  const context = sheet.getContext("2d", { willReadFrequently: true });
  if (!view || !context) return null;

  context.scale(SCALE, SCALE);
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, SHEET.width, SHEET.height);
  write(context, "title", title);
  write(context, "subtitle", subtitle);
  context.drawImage(view, VIEW.x, VIEW.y, VIEW.size, VIEW.size);
  drawLegend(context, subject);
  return encodeCanvas(sheet);
}
