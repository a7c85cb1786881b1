import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import type { Plugin } from "vite";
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
  return {
    name: "preload-window-fonts",
    enforce: "post",
    generateBundle(_options, bundle) {
      const page = bundle["index.html"];
      if (page?.type !== "asset") return;
      const links = Object.keys(bundle)
        .filter((file) => /fira-sans-latin-[456]00-normal-[^/]*\.woff2$/.test(file))
        .map((file) => `<link rel="preload" as="font" type="font/woff2" crossorigin href="/${file}">`);
      if (links.length !== 3) this.error("The window's three Latin font faces are not among the assets");
      page.source = String(page.source).replace("</title>", `</title>\n    ${links.join("\n    ")}`);
    },
  };
}

export default defineConfig({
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
  test: {
    env: { TZ: "Europe/Paris" },
    projects: [
      { extends: true, test: { name: "rules", include: ["src/**/*.test.ts"] } },
      {
        extends: true,
        test: {
          name: "components",
          include: ["src/**/*.test.tsx"],
          environment: "jsdom",
          setupFiles: ["src/test-setup.ts"],
        },
      },
    ],
  },
});
