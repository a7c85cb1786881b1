import { expect, test } from "vitest";
import { recordSignInSaved, STARTS_SIGNED_IN } from "@/features/account";
import { PARKED_WEARERS } from "@/features/session";
import { THEME_COLOR, THEMES } from "@/ui/theme";
import { SIDEBAR_FOLDED } from "./sidebar/useFolding";
import script from "./start.js?raw";

class Storage {
  constructor(readonly items: Record<string, string>) {}
  getItem = (key: string) => this.items[key] ?? null;
  setItem = (key: string, value: string) => {
    this.items[key] = value;
  };
  removeItem = (key: string) => void delete this.items[key];
}

/** Whether the page's first script leaves the sign-in screen drawn with the page standing. */
function stands(items: Record<string, string>): boolean {
  const attributes = new Set<string>();
  const document = { documentElement: { setAttribute: (name: string) => attributes.add(name) } };
  new Function("localStorage", "document", script)(new Storage(items), document);
  return !attributes.has("data-start-elsewhere");
}

test.each([
  ["nothing stored", {}, true],
  ["the default theme, told in lower case", { [THEME_COLOR]: THEMES[0].color.toLowerCase() }, true],
  ["an unfolded sidebar", { [SIDEBAR_FOLDED]: "0" }, true],
  ["something saved to sign in with", { [STARTS_SIGNED_IN]: "1" }, false],
  ["a folded sidebar", { [SIDEBAR_FOLDED]: "1" }, false],
  ["a wearer set aside", { [PARKED_WEARERS]: "[]" }, false],
  ["another theme", { [THEME_COLOR]: THEMES[2].color }, false],
])("whether the sign-in screen drawn with the page stands, with %s", (_, items, expected) => {
  expect(stands(items)).toBe(expected);
});

test("something saved to sign in with keeps the next start off the sign-in screen, until it is forgotten", () => {
  const stored = () => ({ ...localStorage });
  recordSignInSaved(true);
  expect(stands(stored())).toBe(false);
  recordSignInSaved(false);
  expect(stands(stored())).toBe(true);
});
