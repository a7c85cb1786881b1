export { WearerPage } from "./WearerPage";
