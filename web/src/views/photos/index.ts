export { ProtocolIllustration } from "./ProtocolIllustration";
