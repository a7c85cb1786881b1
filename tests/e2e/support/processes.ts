import { type ChildProcessWithoutNullStreams, spawn } from "node:child_process";
import { randomInt } from "node:crypto";
import { once } from "node:events";
import { createServer } from "node:net";
import { fileURLToPath } from "node:url";

export const builtProgram = (name: string): string =>
  fileURLToPath(new URL(`../../../build/bin/${name}`, import.meta.url));

/** Below the ports that the system hands out by itself, so that no connection takes it before it is used. */
export async function freePort(): Promise<number> {
  const port = randomInt(11_000, 32_000); // Above 10080, the last port that `fetch` refuses.
  const server = createServer().listen(port, "127.0.0.1");
  try {
    await once(server, "listening");
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code === "EADDRINUSE") return freePort();
    throw error;
  }
  await once(server.close(), "close");
  return port;
}

/** A program that a test started, with all that it printed. */
export class Started {
  output = "";
  /** Its exit status; null when a signal ended it. */
  readonly exited: Promise<number | null>;
  readonly process: ChildProcessWithoutNullStreams;

  constructor(program: string, args: string[], env: NodeJS.ProcessEnv = {}) {
    this.process = spawn(program, args, { env: { ...process.env, ...env } });
    for (const stream of [this.process.stdout, this.process.stderr]) {
      stream.on("data", (text) => {
        this.output += text;
      });
    }
    this.exited = once(this.process, "exit").then(([status]) => status);
  }

  get running(): boolean {
    return this.process.exitCode === null && this.process.signalCode === null;
  }

  async kill(): Promise<void> {
    this.process.kill("SIGKILL");
    await this.exited;
  }
}
