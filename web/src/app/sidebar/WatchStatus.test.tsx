import { render } from "@testing-library/react";
import { expect, test } from "vitest";
import { WatchStatus } from "./Sidebar";

test.each([
  ["before the folders are known", { known: false, running: false, scanning: false, folderCount: 0 }, ""],
  ["with no folder", { known: true, running: true, scanning: false, folderCount: 0 }, "Aucune source"],
  [
    "with folders watched",
    { known: true, running: true, scanning: false, folderCount: 2 },
    "Surveillance active",
  ],
  ["while a scan runs", { known: true, running: true, scanning: true, folderCount: 2 }, "Analyse en cours…"],
])("the folder-watch line %s", (_, watch, text) => {
  const { container } = render(<WatchStatus {...watch} />);
  expect(container.textContent).toBe(text);
});
