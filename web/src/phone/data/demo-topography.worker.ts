// Makes the demonstration's topographies, in the order given, and hands each over as soon as it is made, as
// columns of numbers that change threads without being copied.
import { type DemoJob, demoPoints, type MadeTopography, toColumns } from "./demo-topography";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<readonly DemoJob[]>) => void) | null;
  postMessage(made: MadeTopography, transfer: Transferable[]): void;
};

scope.onmessage = ({ data: jobs }) => {
  for (const { seed, cornea, effect } of jobs) {
    const columns = toColumns(demoPoints(seed, cornea, effect));
    scope.postMessage(
      { seed, columns },
      Object.values(columns).map(({ buffer }) => buffer),
    );
  }
};
