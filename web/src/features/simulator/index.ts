export { FluoSimulator, type FluoSimulatorProps } from "./FluoSimulator";
