/** What the window's shell gives the page. Everything crosses it as JSON text. */
interface Bridge {
  callCore(envelope: string): Promise<string>;
  callShell(envelope: string): Promise<string>;
  subscribe(listener: (event: string) => void): () => void;
}

declare global {
  interface Window {
    veltra?: Bridge;
  }
}

/** Bytes sent in place of arguments. */
export class RawBody {
  constructor(
    readonly bytes: Blob,
    readonly headers: Record<string, string> = {},
  ) {}
}

/** False in a plain browser. */
export const hasShell = (): boolean => window.veltra !== undefined;

// JSON.stringify writes half of a surrogate pair as an escape, which the core's parser refuses.
const LONE_SURROGATE = /\\\\|\\ud[89a-f][0-9a-f]{2}/g;
const wellFormed = (json: string) =>
  json.replace(LONE_SURROGATE, (found) => (found === "\\\\" ? found : "\uFFFD"));

export function toDataUrl(bytes: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(bytes);
  });
}

async function rawEnvelope(command: string, { bytes, headers }: RawBody): Promise<object> {
  const url = await toDataUrl(new Blob([bytes]));
  return { command, body: url.split(",")[1] ?? "", headers };
}

async function send<T>(target: "callCore" | "callShell", command: string, args: object): Promise<T> {
  if (!window.veltra) throw "Le logiciel n'est pas disponible dans un navigateur";
  const envelope = args instanceof RawBody ? await rawEnvelope(command, args) : { command, args };
  const reply: { resolved: T } | { rejected: string } = JSON.parse(
    await window.veltra[target](wellFormed(JSON.stringify(envelope))),
  );
  if ("rejected" in reply) throw reply.rejected;
  return reply.resolved;
}

/** Calls a command of the core. A failure rejects with its text. */
export const invoke = <T>(command: string, args: object = {}): Promise<T> => send("callCore", command, args);

/** Calls a service of the shell. */
export const invokeShell = <T>(service: string, args: object = {}): Promise<T> =>
  send("callShell", service, args);
