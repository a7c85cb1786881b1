export { OrderDialog } from "./OrderDialog";
export { OrdersPage } from "./OrdersPage";
export { useOrderSite } from "./useOrderSite";
export { OrdersProvider, useOrders } from "./useOrders";
