export { WearerPage } from "./deferred";
