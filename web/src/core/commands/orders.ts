import type { LensOrder, LensOrderRecord, OrderStatus } from "@/domain/orders";
import { invoke_command, type Outcome } from "../invoke";

/** Those of the signed-in account, newest first. */
export const get_lens_orders = () =>
  invoke_command<Outcome<{ orders: LensOrderRecord[] }>>("get_lens_orders", { wearerId: null });

export const add_lens_order = ({ id, wearer, fileId, createdAt, sheet }: LensOrder) =>
  invoke_command<Outcome>("add_lens_order", {
    id,
    wearerId: wearer.id,
    wearerName: sheet.wearer,
    fileId,
    createdAt,
    data: { wearer, sheet },
  });

export const set_lens_order_status = (id: string, status: OrderStatus) =>
  invoke_command<Outcome>("set_lens_order_status", { id, status });

export const delete_lens_order = (id: string) => invoke_command<Outcome>("delete_lens_order", { id });
