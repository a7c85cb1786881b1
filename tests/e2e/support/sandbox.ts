import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { builtProgram, Started } from "./processes";

type Json = Record<string, unknown>;

/** The fields of `Fault` in tools/sandbox/traffic.h, which says what each does. */
export interface Fault {
  method?: string;
  /** A "*" takes any text without "/". */
  path?: string;
  skip?: number;
  times?: number;
  /** In place of `times`: until the faults are cleared. */
  always?: boolean;
  status?: number;
  cut?: boolean;
  loseAnswer?: boolean;
  body?: string;
  patch?: Json;
  delayMs?: number;
  hold?: boolean;
}

export interface RecordedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  /** By lower-case name. */
  headers: Record<string, string>;
  /** Null when the body is not JSON. */
  json: Json | null;
  parts: { name: string; text?: string; fileName?: string; size?: number; sha256?: string }[];
}

/** An exam to export. tools/sandbox/exports/ gives the defaults, and says what each field is. */
export interface Exam {
  /** A topographer id, or "phoenix_bcs". */
  format: string;
  side?: "OD" | "OG";
  lastName?: string;
  firstName?: string;
  /** "2015-03-14" */
  birthDate?: string;
  /** "2024-03-07T14:05:09" */
  taken?: string;
  coarse?: boolean;
  kFlat?: number;
  kSteep?: number;
  axis?: number;
  eccentricity?: number;
  cone?: number;
  moulding?: number;
  lensDrop?: number;
}

/** Collections of records by id, as tools/sandbox/records.h describes them. */
export type SandboxState = Record<string, Record<string, Json>>;

/** The laboratory's services, in a process of their own that outlives the window. */
export class Sandbox {
  private exams = 0;

  private constructor(
    private readonly program: Started,
    private readonly scratch: string,
    private readonly control: string,
    readonly services: Record<string, string>,
  ) {}

  static async start(): Promise<Sandbox> {
    // For the uploaded files, which a killed process cannot remove.
    const scratch = mkdtempSync(join(tmpdir(), "veltra-services-"));
    const program = new Started(builtProgram("veltra-services"), [], { TMPDIR: scratch });
    const { stdout } = program.process;
    const [line] =
      (await Promise.race([
        stdout && once(createInterface(stdout), "line"),
        program.exited.then(() => null),
      ])) ?? [];
    if (!line) throw new Error(`The services did not start:\n${program.output}`);
    const { control, services } = JSON.parse(line);
    return new Sandbox(program, scratch, control, services);
  }

  async stop(): Promise<void> {
    await this.program.kill();
    rmSync(this.scratch, { recursive: true, force: true });
  }

  inject = (fault: Fault) => this.order("inject", fault);
  /** Also releases what is held. */
  clearFaults = () => this.order("clear-faults");
  /** Lets go every answer that is being held or delayed. */
  release = () => this.order("release");
  setOffline = (offline: boolean) => this.order("set-offline", { offline });
  setLatency = (ms: number) => this.order("set-latency", { ms });

  /** Oldest first. A request is listed as soon as it is served, while its answer may still be held. */
  requests = (method = "*", path = "**") => this.order<RecordedRequest[]>("requests", { method, path });
  clearRequests = () => this.order("clear-requests");

  setTokenLifetime = (seconds: number) => this.order("set-token-lifetime", { seconds });
  expireAccessTokens = () => this.order("expire-access-tokens");
  revokeRefreshTokens = () => this.order("revoke-refresh-tokens");

  /** Whatever value a lens is sent with for this "lens:param:…", the platform stores `value`. */
  forceLensParameter = (name: string, value: number) => this.order("force-lens-parameter", { name, value });
  addWearers = (count: number) => this.order("add-wearers", { count });

  /** The support answers every share and ticket that waits for it. */
  answerSupportRequests = () => this.order("answer-support-requests");

  state = () => this.order<SandboxState>("state");
  /** Merges into the state, behind the program's back. Null removes a key. */
  patchState = (patch: Json) => this.order("patch-state", patch);

  /** Writes the files of one exam, and gives their paths. */
  writeExam = (folder: string, exam: Exam) =>
    this.order<string[]>("write-exam", { folder, number: ++this.exams, ...exam });
  /** The watched folder of the demonstration: every instrument, known and unknown patients. */
  writeSampleFolder = (folder: string) => this.order("write-sample-folder", { folder });

  private async order<T = void>(operation: string, args: object = {}): Promise<T> {
    const response = await fetch(`${this.control}/${operation}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(args),
    });
    if (!response.ok) throw new Error(`${operation}: ${await response.text()}`);
    return response.json();
  }
}
