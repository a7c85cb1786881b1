// Runs every benchmark, or those whose name holds the first argument, and prints one table. Ends with a
// failing status when a benchmark fails or a figure misses its budget.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";

const filter = process.argv[2] ?? "";
const named = (end) => readdirSync("bench").filter((file) => file.endsWith(end) && file.includes(filter));
const runs = [
  ...named("_bench.cpp").map((file) => [`build/bench-bin/${file.replace(".cpp", "")}`]),
  ...named(".bench.ts").map((file) => ["npx", "playwright", "test", "-c", "bench", `/${file}`]),
];

const figure = (value) => String(Number(Number(value).toPrecision(3)));
const rows = [["benchmark", "figure", "floor or budget", "ratio", ""]];
let missed = 0;

for (const [program, ...args] of runs) {
  console.error(`running ${args.at(-1) ?? program}`);
  const { stdout, status } = spawnSync(program, args, {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "inherit"],
  });
  if (status !== 0) {
    console.error(stdout);
    process.exitCode = 1;
  }
  for (const [, fields] of (stdout ?? "").matchAll(/^FIGURE\t(.*)$/gm)) {
    const [name, unit, value, reference, factor] = fields.split("\t");
    const limit = factor === "1" ? "under" : `${factor} ×`;
    const ratio = value / reference;
    if (!(ratio <= factor)) missed++;
    rows.push([
      name,
      `${figure(value)} ${unit}`,
      `${limit} ${figure(reference)} ${unit}`,
      ratio.toFixed(2),
      ratio <= factor ? "" : "MISSED",
    ]);
  }
}

const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
for (const row of rows) {
  console.log(
    row
      .map((cell, column) => (column === 0 ? cell.padEnd(widths[0]) : cell.padStart(widths[column])))
      .join("   "),
  );
}

// The whole table is printed first, so that a missed budget is seen beside the others.
if (missed > 0) {
  console.error(`${missed} figure${missed > 1 ? "s" : ""} missed ${missed > 1 ? "their" : "its"} budget`);
  process.exitCode = 1;
}
