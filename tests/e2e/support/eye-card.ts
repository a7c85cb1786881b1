import type { Locator, Page } from "@playwright/test";
import { SIDE_LABELS, type Side } from "@/domain/side";

export const eyeCard = (page: Page, side: Side) => page.getByRole("article", { name: SIDE_LABELS[side] });

/** One eye's half of the calculation or of the free entry. */
export const eyeColumn = (page: Page, side: Side) =>
  page.getByRole("dialog").getByRole("region", { name: SIDE_LABELS[side] });

/** The editable value of that label, while it is not being edited. */
export const valueCell = (card: Locator, label: string) =>
  card.getByRole("button", { name: new RegExp(`^${label} [-+−—\\d,.°]+$`) });

export async function editValue(card: Locator, label: string, text: string): Promise<void> {
  await valueCell(card, label).click();
  await card.page().keyboard.type(text);
  await card.page().keyboard.press("Enter");
}
