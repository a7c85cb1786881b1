// A benchmark prints one line for each figure, and run.mjs gathers them into one table.

/** A figure that should stay under a fixed budget. */
export function report(name: string, value: number, budget: number, unit = "ms"): void {
  console.log(["FIGURE", name, unit, value, budget, 1].join("\t"));
}

/** A time that should stay within `factor` times a floor measured in the same run. */
export function reportAgainstFloor(name: string, ms: number, floorMs: number, factor: number): void {
  console.log(["FIGURE", name, "ms", ms, floorMs, factor].join("\t"));
}
