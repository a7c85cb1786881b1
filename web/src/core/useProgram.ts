import { useEffect, useState } from "react";
import { describeProgram, type ProgramInfo } from "./shell";

// The shell's answer holds for the whole run: a screen drawn after it has its links and names at once.
let described: ProgramInfo | undefined;
let asked: Promise<ProgramInfo> | undefined;

function askOnce(): Promise<ProgramInfo> {
  asked ??= describeProgram().then(
    (program) => (described = program),
    (error) => {
      asked = undefined;
      throw error;
    },
  );
  return asked;
}

/** The program's version and web addresses. Undefined until the shell has answered once. */
export function useProgram(): ProgramInfo | undefined {
  const [program, setProgram] = useState(described);
  useEffect(() => {
    if (program) return;
    let wanted = true;
    askOnce().then(
      (answer) => wanted && setProgram(answer),
      () => {},
    );
    return () => {
      wanted = false;
    };
  }, [program]);
  return program;
}
