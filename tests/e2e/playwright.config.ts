import { defineConfig } from "@playwright/test";

export default defineConfig({
  testMatch: "*.e2e.ts",
  outputDir: "../../build/e2e",
  fullyParallel: true,
  forbidOnly: true,
  workers: 4,
  timeout: 120_000,
  expect: { timeout: 15_000 },
  reporter: "list",
});
