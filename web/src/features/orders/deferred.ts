import { later } from "@/ui/later";

// Drawn only once the fitter goes there, so the window's first screen does not wait for them.
export const OrdersPage = later(() => import("./OrdersPage").then((page) => page.OrdersPage));
