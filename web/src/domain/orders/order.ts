import { asObject, asText } from "../json";
import { foldLetters } from "../text";
import type { Wearer } from "../wearers/wearer";
import type { OrderSheet } from "./order-sheet";

export const ORDER_STATUS_LABELS = { prepared: "À passer", placed: "Passée" } as const;

export type OrderStatus = keyof typeof ORDER_STATUS_LABELS;

/** An order as the cache keeps it. */
export interface LensOrderRecord {
  id: string;
  wearerId: string;
  wearerName: string;
  fileId: string | null;
  status: string;
  createdAt: string;
  updatedAt: string;
  data: unknown;
}

export interface LensOrder {
  id: string;
  wearer: Wearer;
  fileId: string | null;
  status: OrderStatus;
  createdAt: string;
  updatedAt: string;
  sheet: OrderSheet;
}

export function newOrder(wearer: Wearer, fileId: string, sheet: OrderSheet): LensOrder {
  const now = new Date().toISOString();
  const { id, lastName, firstName, birthDate = null } = wearer;
  return {
    id: newOrderId(),
    wearer: { id, lastName, firstName, birthDate },
    fileId,
    status: "prepared",
    createdAt: now,
    updatedAt: now,
    sheet,
  };
}

const newOrderId = (): string =>
  crypto.randomUUID?.() ?? `order_${Date.now().toString(36)}_${Math.random().toString(36).slice(2, 10)}`;

function wearerOf({ data, wearerId, wearerName }: LensOrderRecord): Wearer {
  const stored = asObject(asObject(data).wearer);
  if (asText(stored.id)) return stored as unknown as Wearer;
  const [lastName, ...rest] = wearerName.split(" ");
  return { id: wearerId, lastName, firstName: rest.join(" "), birthDate: null };
}

/** The orders of these records, without those that hold no sheet. */
export const readOrders = (records: readonly LensOrderRecord[]): LensOrder[] =>
  records.flatMap((record) => {
    const sheet = asObject(asObject(record.data).sheet);
    if (!Array.isArray(sheet.lines)) return [];
    const { id, fileId, createdAt, updatedAt } = record;
    const status = record.status === "placed" ? "placed" : "prepared";
    return {
      id,
      wearer: wearerOf(record),
      fileId,
      status,
      createdAt,
      updatedAt,
      sheet: sheet as unknown as OrderSheet,
    };
  });

/** Folds the orders' texts once, for a search that runs at each keystroke. */
export function orderSearch(orders: readonly LensOrder[]): (query: string) => LensOrder[] {
  const texts = orders.map(({ sheet }) =>
    [sheet.wearer, sheet.fileLabel, ...sheet.lines.map(({ model }) => model)]
      .map(asText)
      .map(foldLetters)
      .join(" "),
  );
  return (query) => {
    const wanted = foldLetters(query);
    return orders.filter((_, place) => texts[place].includes(wanted));
  };
}
