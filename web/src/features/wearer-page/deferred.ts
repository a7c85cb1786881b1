import { whenWearerListShown } from "@/features/session";
import { later } from "@/ui/later";

const load = () => import("./WearerPage");

// Drawn only once a wearer is opened, so the window's first screen does not wait for them. A wearer is opened
// from the list: the page's code is fetched and compiled while the list is looked at, and the drawing of its
// eye cards rehearsed.
export const WearerPage = later(() => load().then((page) => page.WearerPage));
whenWearerListShown(() => load().then((page) => page.rehearseEyeCards()));
