import { afterEach, expect, test, vi } from "vitest";
import { invoke_command } from "./invoke";
import { installFakeCore } from "./testing";

afterEach(() => vi.useRealTimers());

test.each([
  [1999, []],
  [2000, [{ level: "warn", message: "Commande lente : get_tickets en 2.0 s" }]],
])("a call that fails after %d ms keeps its failure and logs %j", async (delay, lines) => {
  vi.useFakeTimers();
  const core = installFakeCore({
    get_tickets: () => new Promise((_, reject) => setTimeout(() => reject("Hors ligne"), delay)),
  });
  const failure = invoke_command("get_tickets").catch((error) => error);
  await vi.advanceTimersByTimeAsync(delay);
  expect(await failure).toBe("Hors ligne");
  expect(core.argsOf("log_event")).toEqual(lines);
});

test("half of a surrogate pair never reaches the core", async () => {
  installFakeCore({ echo: ({ text }) => text });
  expect(await invoke_command("echo", { text: "\\ud83d 😀 \ud83d" })).toBe("\\ud83d 😀 \uFFFD");
});
