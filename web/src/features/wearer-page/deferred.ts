import { later } from "@/ui/later";

// Drawn only once a wearer is opened, so the window's first screen does not wait for them.
export const WearerPage = later(() => import("./WearerPage").then((page) => page.WearerPage));
