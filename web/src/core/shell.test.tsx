import { afterEach, expect, test, vi } from "vitest";
import { openWebPage } from "./shell";
import { installFakeCore } from "./testing";

afterEach(() => vi.restoreAllMocks());

test.each([
  ["the browser", true, null, "opened"],
  ["a window of the program", false, {} as Window, "opened"],
  ["nothing", false, null, "Aucune application ne peut ouvrir cette adresse"],
])("a page that opens in %s says so", async (_, browser, programWindow, outcome) => {
  const core = installFakeCore({
    open_url: () => {
      if (!browser) throw "Aucune application ne peut ouvrir cette adresse";
    },
  });
  const opened = vi.spyOn(window, "open").mockReturnValue(programWindow);
  const url = "https://orvane.example/file/f1";

  expect(await openWebPage(url).then(() => "opened", String)).toBe(outcome);
  expect(core.argsOf("open_url")).toEqual([{ url }]);
  expect(opened).toHaveBeenCalledTimes(browser ? 0 : 1);
});
