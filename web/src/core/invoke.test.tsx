import { afterEach, expect, test, vi } from "vitest";
import { boundedCache, forgetWearerData } from "@/domain/cache";
import type { KeptReplies } from "./bridge";
import { invoke_command } from "./invoke";
import { installFakeCore } from "./testing";

afterEach(() => vi.useRealTimers());

test.each([
  [1999, []],
  [2000, [{ level: "warn", message: "Commande lente : get_tickets en 2.0 s" }]],
  // Rounded to the nearest tenth, halves up, whatever the binary form of 2.05 and 2.15.
  [2050, [{ level: "warn", message: "Commande lente : get_tickets en 2.1 s" }]],
  [2150, [{ level: "warn", message: "Commande lente : get_tickets en 2.2 s" }]],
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

test("a reply kept is the value read before while the core answers the same text, for that call alone", async () => {
  const points = { OD: [{ a: 0, c: 43 }], OG: [{ a: 0, c: 44 }] };
  installFakeCore({ read: ({ side }) => ({ points: points[side as "OD" | "OG"] }) });
  const kept: KeptReplies = boundedCache({ name: "test replies", most: 4, wearerData: true });
  const read = (side: string) => invoke_command<{ points: unknown[] }>("read", { side }, kept);

  const first = await read("OD");
  expect(await read("OD")).toBe(first);
  expect(await read("OG")).not.toBe(first);
  points.OD = [{ a: 0, c: 42 }];
  const changed = await read("OD");
  expect(changed).toEqual({ points: [{ a: 0, c: 42 }] });
  expect(await read("OD")).toBe(changed);
  forgetWearerData();
  expect(await read("OD")).not.toBe(changed);
});
