// Keeps the imports of the pages running one way: down the layers, between features only through
// their index, and never in a circle.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { posix } from "node:path";

const ROOT = "web/src";
const MAY_IMPORT = {
  app: ["features", "views", "ui", "core", "domain"],
  phone: ["views", "ui", "core", "domain"],
  features: ["views", "ui", "core", "domain"],
  views: ["ui", "core", "domain"],
  ui: ["core", "domain"],
  core: ["domain"],
  domain: [],
};

const resolveFile = (path) =>
  [".ts", ".tsx", "/index.ts"].map((end) => path + end).find((file) => existsSync(`${ROOT}/${file}`)) ?? path;

function importsOf(file) {
  const source = readFileSync(`${ROOT}/${file}`, "utf8");
  return [...source.matchAll(/(?:\bfrom|\bimport\(?)\s*"([^"]+)"/g)].map(([, name]) => {
    if (name.startsWith("@/")) return { local: resolveFile(name.slice(2)) };
    if (name.startsWith(".")) return { local: resolveFile(posix.join(posix.dirname(file), name)) };
    return { library: name };
  });
}

function findCircle(graph) {
  const cleared = new Set();
  const visit = (node, trail) => {
    if (trail.includes(node)) return [...trail.slice(trail.indexOf(node)), node];
    if (cleared.has(node)) return undefined;
    for (const next of graph.get(node) ?? []) {
      const circle = visit(next, [...trail, node]);
      if (circle) return circle;
    }
    cleared.add(node);
    return undefined;
  };
  return [...graph.keys()].reduce((found, node) => found ?? visit(node, []), undefined);
}

const link = (graph, from, to) => graph.set(from, (graph.get(from) ?? new Set()).add(to));

const problems = [];
const files = new Map();
const features = new Map();

for (const entry of readdirSync(ROOT, { recursive: true })) {
  const file = entry.replaceAll("\\", "/");
  const [layer, area] = file.split("/");
  if (!/\.tsx?$/.test(file) || !(layer in MAY_IMPORT)) continue;

  for (const { local, library } of importsOf(file)) {
    if (library) {
      if (layer === "domain" && library.startsWith("react")) problems.push(`${file}: domain knows no React`);
      continue;
    }
    link(files, file, local);
    const [toLayer, toArea] = local.split("/");
    if (toLayer !== layer && !MAY_IMPORT[layer].includes(toLayer)) {
      problems.push(`${file}: ${layer} may not import ${local}`);
    } else if (toLayer === "features" && (layer !== "features" || toArea !== area)) {
      if (local !== `features/${toArea}/index.ts`) problems.push(`${file}: reach ${local} through its index`);
      if (layer === "features") link(features, area, toArea);
    }
  }
}

for (const circle of [findCircle(files), findCircle(features)]) {
  if (circle) problems.push(`import circle: ${circle.join(" -> ")}`);
}
for (const problem of problems) console.error(problem);
process.exit(problems.length > 0 ? 1 : 0);
