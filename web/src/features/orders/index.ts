export { OrdersPage } from "./deferred";
export { OrderDialog } from "./OrderDialog";
export { useOrderSite } from "./useOrderSite";
export { OrdersProvider, useOrders } from "./useOrders";
