import { type ReactNode, useEffect, useMemo, useRef, useState } from "react";
import {
  add_lens_order,
  delete_lens_order,
  get_lens_orders,
  set_lens_order_status,
} from "@/core/commands/orders";
import { requiredContext } from "@/core/context";
import { errorText, succeeded, succeededAs } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { type LensOrder, type OrderStatus, readOrders } from "@/domain/orders";
import { useAuth } from "@/features/account";
import { useNotify } from "@/ui/Toasts";

const NOT_FOUND = "Commande introuvable";

function useOrderHistory() {
  const notify = useNotify();
  const { authenticated, username, accountNumbers, role } = useAuth().authStatus;
  // The core files orders under the user's first account, or under the user for the maker's staff: a profile
  // read after the sign-in, or one whose accounts changed, shows the history of another account.
  const user = authenticated ? [username ?? "", accountNumbers?.[0] ?? "", role ?? ""].join("\n") : null;
  const latestUser = useLatest(user);
  const [orders, setOrders] = useState<readonly LensOrder[]>([]);
  const [loading, setLoading] = useState(false);

  const newestLoad = useRef(0);
  const load = useLatest(async () => {
    const round = ++newestLoad.current;
    setLoading(user !== null);
    if (user === null) return;
    try {
      const reply = await succeeded(get_lens_orders());
      if (round === newestLoad.current) setOrders(readOrders(reply.orders));
    } catch (error) {
      notify("error", "Historique des commandes indisponible", errorText(error));
    }
    if (round === newestLoad.current) setLoading(false);
  });

  // Each user and account has a history of their own.
  useEffect(() => {
    setOrders([]);
    void load.current();
  }, [user]);

  const actions = useMemo(
    () => ({
      /** False when the order was not kept, which the fitter has then been told. */
      async recordOrder(order: LensOrder): Promise<boolean> {
        const recordedBy = latestUser.current;
        try {
          await succeeded(add_lens_order(order));
        } catch (error) {
          notify("error", "Commande non enregistrée", errorText(error));
          return false;
        }
        if (recordedBy === latestUser.current) setOrders((former) => [order, ...former]);
        return true;
      },

      async setOrderStatus(id: string, status: OrderStatus) {
        const updatedAt = new Date().toISOString();
        let before: Pick<LensOrder, "status" | "updatedAt"> | undefined;
        setOrders((former) =>
          former.map((order) => {
            if (order.id !== id) return order;
            before ??= { status: order.status, updatedAt: order.updatedAt };
            return { ...order, status, updatedAt };
          }),
        );
        try {
          await succeeded(set_lens_order_status(id, status), NOT_FOUND);
        } catch (error) {
          notify("error", "Statut non enregistré", errorText(error));
          // Until the history is read again, and for good when it cannot be, the order shows what is stored;
          // a status chosen since stays.
          setOrders((former) =>
            former.map((order) =>
              order.id === id && before && order.status === status && order.updatedAt === updatedAt
                ? { ...order, ...before }
                : order,
            ),
          );
          await load.current();
        }
      },

      async removeOrder(id: string) {
        try {
          // The fitter reads that the order is gone; why the cache refused it goes to the journal.
          await succeededAs(delete_lens_order(id), NOT_FOUND);
          setOrders((former) => former.filter((order) => order.id !== id));
        } catch (error) {
          notify("error", "Suppression impossible", errorText(error));
        }
      },
    }),
    [notify, load, latestUser],
  );

  const toPlaceCount = orders.filter(({ status }) => status === "prepared").length;
  return { orders, loading, toPlaceCount, ...actions };
}

export type OrderHistory = ReturnType<typeof useOrderHistory>;

/** The signed-in account's orders, newest first. The operations never change. */
const [OrdersContext, useOrders] = requiredContext<OrderHistory>("useOrders");

export { useOrders };

export function OrdersProvider({ children }: { children: ReactNode }) {
  return <OrdersContext value={useOrderHistory()}>{children}</OrdersContext>;
}
