import { act, renderHook, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, expect, it, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { ToastCentre } from "@/ui/Toasts";
import { OrdersProvider, useOrders } from "./useOrders";

const auth = vi.hoisted(() => ({
  status: { authenticated: true, username: "anne" } as {
    authenticated: boolean;
    username: string;
    accountNumbers?: string[];
  },
}));
vi.mock("@/features/account", () => ({ useAuth: () => ({ authStatus: auth.status }) }));

const ORDER = {
  id: "o1",
  wearerId: "w1",
  wearerName: "Martin Jean",
  fileId: null,
  status: "prepared",
  createdAt: "",
  updatedAt: "",
  data: { sheet: { lines: [] } },
};
const CACHE_REFUSED = "Écriture refusée par la base locale";

beforeEach(() => {
  auth.status = { authenticated: true, username: "anne" };
});

const wrapper = ({ children }: { children: ReactNode }) => (
  <ToastCentre>
    <OrdersProvider>{children}</OrdersProvider>
  </ToastCentre>
);

it.each([
  // Removing names the order as gone, the cache's reason going to the journal; a status keeps the core's reason.
  [
    "removeOrder",
    "Suppression impossible",
    "Commande introuvable",
    [`warn Commande introuvable : ${CACHE_REFUSED}`],
  ],
  ["setOrderStatus", "Statut non enregistré", CACHE_REFUSED, []],
] as const)("%s refused by the core shows %s with %s", async (action, title, text, journal) => {
  const core = installFakeCore({
    get_lens_orders: () => ({ success: true, orders: [ORDER] }),
    delete_lens_order: () => ({ success: false, error: CACHE_REFUSED }),
    set_lens_order_status: () => ({ success: false, error: CACHE_REFUSED }),
    log_event: () => null,
  });
  const { result } = renderHook(useOrders, { wrapper });
  await waitFor(() => expect(result.current.orders).toHaveLength(1));
  await act(() => result.current[action]("o1", "placed"));
  expect(screen.getByRole("status")).toHaveTextContent(`${title}${text}`);
  const logged = core.argsOf("log_event").map(({ level, message }) => `${level} ${message}`);
  expect(logged.filter((line) => !line.includes("Commande lente"))).toEqual(journal);
});

// The core lists the orders of the user's first account, which the profile may bring after the sign-in.
it("lists the orders of the account that the profile brings after the sign-in", async () => {
  let account = "";
  installFakeCore({
    get_lens_orders: () => ({ success: true, orders: account ? [ORDER] : [] }),
    log_event: () => null,
  });
  const { result, rerender } = renderHook(useOrders, { wrapper });
  await waitFor(() => expect(result.current.loading).toBe(false));
  expect(result.current.orders).toEqual([]);

  account = "0042";
  auth.status = { ...auth.status, accountNumbers: [account] };
  rerender();
  await waitFor(() => expect(result.current.orders.map(({ id }) => id)).toEqual(["o1"]));
});

// The list shows a status as soon as it is chosen; one the cache refused must not stay on screen when the
// history cannot be read again to correct it.
it("puts a refused status back when the history cannot be read again", async () => {
  let readable = true;
  installFakeCore({
    get_lens_orders: () =>
      readable ? { success: true, orders: [ORDER] } : { success: false, error: "base illisible" },
    set_lens_order_status: () => {
      readable = false;
      return { success: false, error: CACHE_REFUSED };
    },
    log_event: () => null,
  });
  const { result } = renderHook(useOrders, { wrapper });
  await waitFor(() => expect(result.current.orders).toHaveLength(1));
  await act(() => result.current.setOrderStatus("o1", "placed"));
  expect(result.current.orders.map(({ status, updatedAt }) => [status, updatedAt])).toEqual([
    ["prepared", ""],
  ]);
  expect(result.current.toPlaceCount).toBe(1);
});
