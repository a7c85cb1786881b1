// Makes the demonstration's topographies, in the order given, and hands each over as soon as it is made.
import { type DemoJob, demoPoints, type MadeTopography } from "./demo-topography";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<readonly DemoJob[]>) => void) | null;
  postMessage(made: MadeTopography): void;
};

scope.onmessage = ({ data: jobs }) => {
  for (const { seed, cornea, effect } of jobs)
    scope.postMessage({ seed, points: demoPoints(seed, cornea, effect) });
};
