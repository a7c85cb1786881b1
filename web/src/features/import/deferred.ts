import { later } from "@/ui/later";

// Drawn only once the fitter goes there, so the window's first screen does not wait for them.
export const SourcesPage = later(() => import("./SourcesPage").then((page) => page.SourcesPage));
export const TopographiesPage = later(() =>
  import("./TopographiesPage").then((page) => page.TopographiesPage),
);
