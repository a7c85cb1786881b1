import { ExpressScreen } from "../express/ExpressScreen";
import type { Route } from "../navigation";
import { PhotosScreen } from "../photos/PhotosScreen";
import { StudioScreen } from "../studio/StudioScreen";
import { TopographyScreen } from "../topography/TopographyScreen";
import { WearerListScreen } from "../wearers/WearerListScreen";
import { WearerScreen } from "../wearers/WearerScreen";
import { AccountScreen } from "./AccountScreen";

export function RouteScreen({ route }: { route: Route }) {
  switch (route.name) {
    case "wearers":
      return <WearerListScreen />;
    case "wearer":
      return <WearerScreen id={route.id} title={route.title} />;
    case "topo":
      return <TopographyScreen {...route} />;
    case "fluo":
      return <StudioScreen ctx={route.ctx} />;
    case "studio":
      return <ExpressScreen />;
    case "photos":
      return <PhotosScreen />;
    case "account":
      return <AccountScreen />;
  }
}
