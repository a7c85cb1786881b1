import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import react from "@vitejs/plugin-react";
import { type BuildEnvironmentOptions, build, type Plugin, type Rolldown, type UserConfig } from "vite";
import { defineConfig } from "vitest/config";

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));
const SOURCES = here("src");

/** The engine of the window's web view. */
const ENGINE = "chrome102";

/**
 * Asks for the Latin faces of the window's font with the page itself. The style sheet names them only once
 * the first screen is laid out, which is then laid out twice: with a fallback font, then with its own.
 */
function preloadWindowFonts(): Plugin {
  return editWindowPage("preload-window-fonts", (build, bundle, page) => {
    const links = Object.keys(bundle)
      .filter((file) => /fira-sans-latin-[456]00-normal-[^/]*\.woff2$/.test(file))
      .map((file) => `<link rel="preload" as="font" type="font/woff2" crossorigin href="/${file}">`);
    if (links.length !== 3) build.error("The window's three Latin font faces are not among the assets");
    return page.replace("</title>", `</title>\n    ${links.join("\n    ")}`);
  });
}

/** A plugin that rewrites the window's page, `index.html`, once the bundle is made. */
function editWindowPage(
  name: string,
  edit: (build: Rolldown.PluginContext, bundle: Rolldown.OutputBundle, page: string) => string,
): Plugin {
  return {
    name,
    enforce: "post",
    generateBundle(_options, bundle) {
      const page = bundle["index.html"];
      if (page?.type === "asset") page.source = edit(this, bundle, String(page.source));
    },
  };
}

/** A build of the pages apart from the one that this file describes, with more plugins and other options. */
function buildApart(plugins: Plugin[], options: BuildEnvironmentOptions) {
  const alone = pages();
  return build({
    ...alone,
    configFile: false,
    root: here("."),
    logLevel: "silent",
    plugins: [...alone.plugins, ...plugins],
    build: { ...alone.build, ...options },
  });
}

/**
 * The window's sign-in screen, drawn by the server renderer from a build of its own, in a document that
 * stands in for the window's while the modules are defined and the screen drawn.
 */
async function signInMarkup(): Promise<string> {
  const entry = here("src/app/prerender.tsx");
  // Beside the project's modules, which the build's output imports; a folder of its own for each build.
  mkdirSync(here("../build/vite"), { recursive: true });
  const outDir = mkdtempSync(here("../build/vite/sign-in-"));
  try {
    await buildApart([], { ssr: entry, outDir, copyPublicDir: false, rolldownOptions: { input: entry } });
    const file = readdirSync(outDir).find((name) => /^prerender\.m?js$/.test(name));
    if (!file) throw new Error("The sign-in screen's build wrote no module");
    // The test document stands in for the window's.
    const { builtinEnvironments } = await import("vitest/runtime");
    const document = await builtinEnvironments.jsdom.setup(globalThis, {
      jsdom: { url: "http://localhost/" },
    });
    try {
      const drawn: { signInMarkup(): string } = await import(pathToFileURL(join(outDir, file)).href);
      return drawn.signInMarkup();
    } finally {
      await document.teardown(globalThis);
    }
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}

/** Puts the sign-in screen into the window's page, so that it is shown before the page's code has run. */
function drawSignInAhead(markup: string): Plugin {
  return editWindowPage("draw-sign-in-ahead", (build, bundle, page) => {
    const empty = '<div id="root"></div>';
    if (!page.includes(empty)) build.error("The window's page has no empty root element");
    build.emitFile({
      type: "asset",
      fileName: "start.js",
      source: readFileSync(here("src/app/start.js"), "utf8"),
    });
    // Both builds name the style modules' classes alike; a class that the page's style sheets lack would
    // leave the screen drawn ahead unstyled.
    const styles = Object.values(bundle)
      .filter((file) => file.type === "asset" && file.fileName.endsWith(".css"))
      .map((file) => String((file as Rolldown.OutputAsset).source))
      .join("\n");
    const classes = [...markup.matchAll(/class="([^"]*)"/g)].flatMap(([, names]) => names.split(" "));
    const missing = classes.filter((name) => name.startsWith("_") && !styles.includes(`.${name}`));
    if (missing.length > 0)
      build.error(`The sign-in screen drawn ahead has unknown classes: ${missing.join(" ")}`);
    return page
      .replace("</title>", '</title>\n    <script src="/start.js"></script>')
      .replace(empty, `<div id="root" data-drawn-ahead>${markup}</div>`);
  });
}

/** The two pages, as the bundler splits them by itself. */
const pages = () =>
  ({
    plugins: [react(), preloadWindowFonts()],
    resolve: { alias: { "@": here("src") } },
    cacheDir: here("../build/vite"),
    build: {
      target: ENGINE,
      cssTarget: ENGINE,
      outDir: here("../build/pages"),
      emptyOutDir: true,
      // The content policy allows no font or script from a data address.
      assetsInlineLimit: 0,
      modulePreload: { polyfill: false },
      chunkSizeWarningLimit: 2000,
      reportCompressedSize: false,
      rolldownOptions: {
        // Importing one of the pages' own modules does nothing but define it, so the bundler may leave out
        // whatever a chunk does not use, even behind an index that lists a whole area.
        treeshake: { moduleSideEffects: (id: string) => !(id.startsWith(SOURCES) && /\.tsx?$/.test(id)) },
        input: { index: here("index.html"), mobile: here("mobile.html") },
      },
    },
  }) satisfies UserConfig;

/** The files that a page loads before it runs: its script and those that it preloads. */
const filesOf = (page: Rolldown.OutputAsset) =>
  [...String(page.source).matchAll(/(?:src|href)="\/(assets\/[^"]+\.js)"/g)].map(([, file]) => file);

/** What a page loads before it runs, and all that it may load. */
interface PageModules {
  start: Set<string>;
  reached: Set<string>;
}

/**
 * Each page's modules, from a build that writes nothing. The bundler splits what a page loads before it runs
 * into some fifty files, one for each set of chunks that use them; this engine takes a while over each
 * module file of a custom scheme, and loads them sooner in few.
 */
async function modulesOfPages() {
  const found = {
    window: { start: new Set<string>(), reached: new Set<string>() } as PageModules,
    phone: { start: new Set<string>(), reached: new Set<string>() } as PageModules,
    entries: new Set<string>(),
  };
  const findModules: Plugin = {
    name: "find-modules-of-pages",
    enforce: "post",
    generateBundle(_options, bundle) {
      const chunk = (file: string) => bundle[file] as Rolldown.OutputChunk;
      function read(html: string, modules: PageModules) {
        const files = filesOf(bundle[html] as Rolldown.OutputAsset);
        for (const file of files) for (const id of chunk(file).moduleIds) modules.start.add(id);
        const reached = new Set<string>();
        const reach = (file: string) => {
          if (reached.has(file)) return;
          reached.add(file);
          for (const id of chunk(file).moduleIds) modules.reached.add(id);
          for (const next of [...chunk(file).imports, ...chunk(file).dynamicImports]) reach(next);
        };
        files.forEach(reach);
      }
      for (const file of Object.values(bundle))
        if (file.type === "chunk" && file.isEntry) for (const id of file.moduleIds) found.entries.add(id);
      read("index.html", found.window);
      read("mobile.html", found.phone);
    },
  };
  await buildApart([findModules], { write: false, emptyOutDir: false });
  return found;
}

/**
 * Three files of modules that run at start: those of both pages, those of the window alone and those of the
 * phone alone, leaving out what the other page loads later. A module that one of them imports is in the same
 * group or in one that runs before it, so that none needs its dependencies to keep the order in which they run.
 * A page's own chunk keeps its modules: its script waits for chunks fetched later, which may import them,
 * and so must not hold what they import.
 */
async function startGroups() {
  const { window, phone, entries } = await modulesOfPages();
  const group = (name: string, test: (id: string) => boolean) => ({
    name,
    test: (id: string) => !entries.has(id) && test(id),
    includeDependenciesRecursively: false,
  });
  return [
    group("start-shared", (id) => window.start.has(id) && phone.start.has(id)),
    group("start", (id) => window.start.has(id) && !phone.reached.has(id)),
    group("start-phone", (id) => phone.start.has(id) && !window.reached.has(id)),
  ];
}

export default defineConfig(async ({ command }) => {
  const groups = command === "build" ? await startGroups() : [];
  const split = pages();
  if (command === "build") split.plugins.push(drawSignInAhead(await signInMarkup()));
  return {
    ...split,
    build: {
      ...split.build,
      rolldownOptions: {
        ...split.build.rolldownOptions,
        preserveEntrySignatures: false as const,
        output: { codeSplitting: { groups } },
      },
    },
    test: {
      env: { TZ: "Europe/Paris" },
      projects: [
        { extends: true as const, test: { name: "rules", include: ["src/**/*.test.ts"] } },
        {
          extends: true as const,
          test: {
            name: "components",
            include: ["src/**/*.test.tsx"],
            environment: "jsdom",
            setupFiles: ["src/test-setup.ts"],
          },
        },
      ],
    },
  };
});
