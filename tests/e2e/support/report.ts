import { execFileSync } from "node:child_process";
import { cpSync, existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { expect } from "@playwright/test";
import type { AppWindow } from "./app-window";

/** Prints the open report, and gives the text of each page. */
export async function printReport(app: AppWindow, name: string): Promise<string[]> {
  rmSync(app.printedPdf, { force: true });
  await app.page.getByRole("button", { name: "Imprimer ou PDF" }).click();
  await expect
    .poll(() => existsSync(app.printedPdf) && readFileSync(app.printedPdf).includes("%%EOF"))
    .toBe(true);
  if (process.env.SCREENSHOTS) cpSync(app.printedPdf, join(process.env.SCREENSHOTS, `${name}.pdf`));
  // In points: no text comes within 14 mm of an edge.
  const withinMargins = ["-x", "40", "-y", "40", "-W", "515", "-H", "762"];
  const read = (area: string[]) =>
    execFileSync("pdftotext", [...area, app.printedPdf, "-"], { encoding: "utf8" });
  expect(read(withinMargins)).toBe(read([]));
  const pages = read([]).split("\f");
  return pages.slice(0, -1).map((text) => text.replace(/\s+/g, " "));
}
