export { KeratometryInput } from "./KeratometryInput";
export { RefractionInputs } from "./RefractionInputs";
