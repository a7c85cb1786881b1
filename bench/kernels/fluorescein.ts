import { createElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { installFakeCore } from "@/core/testing";
import { conicCorneaOf, cornea_from_points, keratometryCornea } from "@/domain/fluorescein";
import type { Points } from "@/domain/topography";
import { sampleMap } from "@/domain/topography/test-corneas";
import { FluoSimulator } from "@/features/simulator";
import { median, medianMs } from "../support/timing";

const EYE = { kFlat: 7.8, kSteep: 7.5 };

/** 12,000 points, as they come out of a reply. */
function topography(): Points {
  const sag = keratometryCornea(conicCorneaOf(EYE));
  const points = sampleMap(({ angle, radius }) => ({ e: sag(angle, radius), c: 44 - radius }), {
    meridians: 300,
    rings: 40,
  });
  return JSON.parse(JSON.stringify(points));
}

const nextFrame = () => new Promise(requestAnimationFrame);

async function element(selector: string): Promise<HTMLElement> {
  for (;;) {
    await nextFrame();
    const found = document.querySelector<HTMLElement>(selector);
    if (found) return found;
  }
}

/** From a move of the lens to the last pixel of every canvas of the simulator. */
async function frameMs(map: HTMLElement): Promise<number> {
  const canvases = [...document.querySelectorAll<HTMLCanvasElement>("[role=dialog] canvas")];
  const times: number[] = [];
  for (let frame = 0; frame < 60; frame++) {
    await nextFrame();
    const key = frame % 30 < 15 ? "ArrowUp" : "ArrowDown";
    const start = performance.now();
    flushSync(() => map.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true })));
    for (const canvas of canvases) canvas.getContext("2d")?.getImageData(0, 0, 1, 1);
    times.push(performance.now() - start);
  }
  return median(times);
}

export default async function measure() {
  const points = topography();
  const cornea = await medianMs(5, () => cornea_from_points([...points]));

  installFakeCore({ get_topography_points: () => ({ success: true, topography: { points } }) });
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  const measures = { sphere: -3, cylinder: -1.5, axis: 0 };
  root.render(
    createElement(FluoSimulator, {
      ...EYE,
      side: "OD",
      fileId: "file",
      initialModel: "vmxm",
      measures,
      onClose() {},
    }),
  );
  await element("[aria-label='Cornée simulée'] > :first-child:enabled");
  const map = await element("[role=dialog] figure canvas");
  const alone = await frameMs(map);
  (await element("[role=dialog] [role=switch]")).click();
  await element("[role=dialog] figure + figure");
  const compared = await frameMs(map);
  root.unmount();
  return { cornea, alone, compared };
}
