import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));
const SOURCES = here("src");

/** The engine of the window's web view. */
const ENGINE = "chrome102";

export default defineConfig({
  plugins: [react()],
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
