import { describeProgram, type ProgramInfo } from "./shell";
import { useLoad } from "./useLoad";

/** The program's version and web addresses. Undefined until the shell has answered. */
export const useProgram = (): ProgramInfo | undefined => useLoad("program", describeProgram).value;
