import { fluoCssColour, type SectionSample } from "@/domain/fluorescein";
import { type Context, stroke } from "@/views/fluorescein";

const SIDE_MARGIN = 12;
const VERTICAL_MARGIN = 15;
/** At true scale the tears are thinner than the lines that bound them: their colour spills this far below. */
const SPILL = 7;

const PENS = { cornea: { colour: "#5a6478", width: 1.6 }, lens: { colour: "#1e4b92", width: 1.6 } };

/** Cornea and lens in profile, with the tears between them in their fluorescein colour. */
export function paintSection(
  context: Context,
  { width, height }: { width: number; height: number },
  samples: readonly SectionSample[],
): void {
  const deepest = samples.reduce((depth, { cornea }) => Math.max(depth, cornea || 0), 0);
  const step = (width - 2 * SIDE_MARGIN) / (samples.length - 1);
  const xOf = (index: number) => SIDE_MARGIN + index * step;
  const yOf = (sag: number) => VERTICAL_MARGIN + (sag * (height - 2 * VERTICAL_MARGIN)) / deepest;

  context.globalAlpha = 0.85;
  samples.slice(1).forEach((to, i) => {
    const from = samples[i];
    const clearance = (from.cornea - from.lens + to.cornea - to.lens) * 500;
    if (Number.isNaN(clearance)) return;
    // On whole pixels, so that no seam shows between two segments.
    const [left, right] = [Math.round(xOf(i)), Math.round(xOf(i + 1))];
    context.fillStyle = fluoCssColour(clearance);
    context.beginPath();
    context.moveTo(left, yOf(from.lens));
    context.lineTo(right, yOf(to.lens));
    context.lineTo(right, yOf(to.cornea) + SPILL);
    context.lineTo(left, yOf(from.cornea) + SPILL);
    context.fill();
  });
  context.globalAlpha = 1;

  for (const surface of ["cornea", "lens"] as const) {
    stroke(context, PENS[surface], () => {
      samples.forEach((sample, i) => {
        if (!Number.isNaN(sample[surface])) context.lineTo(xOf(i), yOf(sample[surface]));
      });
    });
  }
}
