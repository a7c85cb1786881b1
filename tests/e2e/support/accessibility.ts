import type { Page } from "@playwright/test";
import axe from "axe-core";

declare global {
  interface Window {
    axe: typeof axe;
  }
}

async function prepare(page: Page): Promise<void> {
  // The content policy refuses a script tag.
  if (await page.evaluate(() => !window.axe)) await page.evaluate(axe.source);
  // What is still fading in has not got its colours yet.
  await page.evaluate(() => {
    for (const animation of document.getAnimations())
      if (animation.effect?.getTiming().iterations !== Number.POSITIVE_INFINITY) animation.finish();
  });
}

/** What axe-core finds serious or critical in the screen as it stands, one line an element. */
export async function seriousFindings(page: Page): Promise<string[]> {
  await prepare(page);
  return page.evaluate(async () => {
    const { violations } = await window.axe.run({ resultTypes: ["violations"], preload: false });
    return violations.flatMap(({ id, nodes }) =>
      nodes
        .filter(({ impact }) => impact === "serious" || impact === "critical")
        .map(({ html, failureSummary }) => `${id}: ${html} ${failureSummary}`.replace(/\s+/g, " ")),
    );
  });
}

type Rgb = number[];

function luminance(colour: Rgb): number {
  const [red, green, blue] = colour
    .map((channel) => channel / 255)
    .map((share) => (share <= 0.04045 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4));
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

function contrast(...colours: [Rgb, Rgb]): number {
  const levels = colours.map((colour) => luminance(colour) + 0.05);
  return Math.max(...levels) / Math.min(...levels);
}

/** Makes each text that stands on a gradient transparent, and tells how to measure it and put it back. */
function hideTextsOnGradients() {
  const onGradient = (element: Element | null): boolean => {
    if (!element) return false;
    const { backgroundImage, backgroundColor } = getComputedStyle(element);
    if (backgroundImage.includes("gradient")) return true;
    return !backgroundColor.startsWith("rgb(") && onGradient(element.parentElement);
  };
  const texts = [...document.querySelectorAll<HTMLElement>("body *:not(:disabled)")].flatMap((element) => {
    const text = [...element.childNodes].find((node) => node instanceof Text && node.data.trim());
    if (!text || !onGradient(element)) return [];
    const range = new Range();
    range.selectNode(text);
    const { left, top, height } = range.getBoundingClientRect();
    const [x, y] = [left + 2, top + height / 2];
    if (document.elementFromPoint(x, y) !== element) return [];
    return [{ element, text: text.textContent, x, y, colour: getComputedStyle(element).color }];
  });
  for (const { element } of texts) element.style.webkitTextFillColor = "transparent";
  return texts;
}

/** The texts on a gradient, which axe-core cannot judge, whose contrast on screen is under 4.5. */
export async function faintTextsOnGradients(page: Page): Promise<string[]> {
  await prepare(page);
  const hidden = await page.evaluateHandle(hideTextsOnGradients);
  const grounds = (await page.screenshot()).toString("base64");
  const samples = await hidden.evaluate(async (texts, png) => {
    const image = Object.assign(new Image(), { src: `data:image/png;base64,${png}` });
    await image.decode();
    const pixel = document.createElement("canvas").getContext("2d") as CanvasRenderingContext2D;
    const read = () => [...pixel.getImageData(0, 0, 1, 1).data];
    return texts.map(({ element, text, x, y, colour }) => {
      element.style.webkitTextFillColor = "";
      pixel.drawImage(image, x, y, 1, 1, 0, 0, 1, 1);
      const ground = read();
      pixel.fillStyle = colour;
      pixel.fillRect(0, 0, 1, 1);
      return { text, ground, ink: read() };
    });
  }, grounds);
  return samples
    .map(({ text, ground, ink }) => ({ text, ratio: contrast(ground, ink) }))
    .filter(({ ratio }) => ratio < 4.5)
    .map(({ text, ratio }) => `${text}: ${ratio.toFixed(2)}`);
}
