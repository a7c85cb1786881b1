import { expect, type Locator, type Page } from "@playwright/test";

/** Presses the first button whose name holds that text. */
export const press = (within: Page | Locator, name: string | RegExp) =>
  within.getByRole("button", { name }).first().click();

/** Presses the only button of that whole name. */
export const pressExactly = (page: Page, name: string) =>
  page.getByRole("button", { name, exact: true }).click();

/** Fills fields of the open dialog, by their labels. */
export async function fill(page: Page, values: Record<string, string>): Promise<void> {
  for (const [label, value] of Object.entries(values))
    await page.getByRole("dialog").getByLabel(label, { exact: true }).fill(value);
}

/** Empties a field, then types into it key by key: it shows what was typed, and nothing before it. */
export async function typeIntoEmptied(field: Locator, typed: string): Promise<void> {
  await field.fill("");
  await field.pressSequentially(typed);
  await expect(field).toHaveValue(typed);
}
