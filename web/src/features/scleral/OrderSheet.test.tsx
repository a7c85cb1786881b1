import { render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import {
  newVevuderRecord,
  type OrderLens,
  orderFromTrial,
  readVevuderRecord,
  type VevuderRecord,
} from "@/domain/scleral";
import { OrderSheet } from "./OrderSheet";

function recordWith(od: Partial<OrderLens>): VevuderRecord {
  const record = newVevuderRecord();
  const order = { ...orderFromTrial(record.eyes.OD.trial), ...od };
  return { ...record, eyes: { ...record.eyes, OD: { ...record.eyes.OD, order } } };
}

const show = (record: VevuderRecord, refused: string[]) =>
  render(<OrderSheet record={record} refused={refused} onChange={vi.fn()} onNewControl={vi.fn()} />);

const REFUSED = "Flèche (µm) 999999 : entre 3200 et 6700 µm";

test.each<[string, Partial<OrderLens>, string[], string | null]>([
  ["without its sag", { sag: null }, [], "OD : Flèche à renseigner."],
  ["with a sag of −10", { sag: -10 }, [], "OD : Flèche hors plage pour Ø 16,0 (3200 à 6700 µm)."],
  ["while a field refuses a sag", { sag: 4500 }, [REFUSED], REFUSED],
  ["with a sag of 4500", { sag: 4500 }, [], null],
])("an order %s is copied and marked as ordered only when it can be made", (_, lens, refused, reason) => {
  show(recordWith(lens), refused);
  for (const name of ["Copier", "Marquer comme commandée"]) {
    const button = screen.getByRole("button", { name });
    if (reason) {
      expect(button).toBeDisabled();
      expect(button).toHaveAttribute("title", reason);
    } else expect(button).toBeEnabled();
  }
});

test.each([
  ["the same day", "2026-03-02T17:45:00Z", [/^Commandée le 2 mars 2026 · /]],
  [
    "another day",
    "2026-03-20T15:30:00Z",
    [/^OD : Commandée le 2 mars 2026 · /, /^OG : Commandée le 20 mars 2026 · /],
  ],
])("the sheet gives one order date, or one per eye once the left is ordered again %s", (_, left, lines) => {
  const order = { ...orderFromTrial(newVevuderRecord().eyes.OD.trial), sag: 4500 };
  const record = readVevuderRecord({
    orderedAt: "2026-03-02T10:00:00Z",
    eyes: { OD: { order, orderedAt: "2026-03-02T10:00:00Z" }, OG: { order, orderedAt: left } },
  });
  show(record, []);
  expect(screen.getAllByText(/Commandée le/).map((line) => line.textContent)).toEqual(
    lines.map((line) => expect.stringMatching(line)),
  );
});
