import { createElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { analyseOrthok, type CurvatureMode, topographyDifference } from "@/domain/topography";
import { reshaping, sampleMap } from "@/domain/topography/test-corneas";
import { TopographyMap } from "@/views/topography";
import { medianMs } from "../support/timing";

const RUNS = 15;

/** A new list of 10,000 points for each run, so that nothing is remembered from the last. */
const corneas = (effect: number) =>
  Array.from({ length: RUNS }, () =>
    sampleMap(({ x, y }) => 43 + reshaping(Math.hypot(x - 0.4, y), effect, 2.5), {
      meridians: 250,
      rings: 40,
    }),
  );

export default async function measure() {
  const [before, after] = [corneas(0), corneas(-3)];
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  const analyse = (run: number, mode: CurvatureMode) => {
    const diff = topographyDifference(before[run], after[run], mode);
    if (!diff || !analyseOrthok(diff, { family: "vmxm" }).zone) throw new Error("no treatment zone");
  };
  return {
    map: await medianMs(RUNS, (run) =>
      flushSync(() =>
        root.render(createElement(TopographyMap, { key: run, points: after[run], side: "OD", size: 520 })),
      ),
    ),
    difference: await medianMs(RUNS, (run) => topographyDifference(before[run], after[run])),
    analysis: await medianMs(RUNS, (run) => analyse(run, "tangential")),
  };
}
