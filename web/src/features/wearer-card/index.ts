export { WearerCardPanel } from "./WearerCardPanel";
