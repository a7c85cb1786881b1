export { RefractionInputs } from "./RefractionInputs";
