import type { BoundedCache } from "@/domain/cache";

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

/** The replies last received for some calls, as the core wrote them and as read, by the call's text. */
export type KeptReplies = BoundedCache<string, { text: string; reply: unknown }>;

export type Reply<T> = { resolved: T } | { rejected: string };

/**
 * Reads a reply's text as `JSON.parse` would, working out meanwhile what else it takes of it; null leaves the
 * text to be parsed as any other.
 */
export type ReplyReader = (text: string) => Promise<Reply<unknown> | null>;

async function send<T>(
  target: "callCore" | "callShell",
  command: string,
  args: object,
  kept?: KeptReplies,
  read?: ReplyReader,
): Promise<T> {
  if (!window.veltra) throw "Le logiciel n'est pas disponible dans un navigateur";
  const envelope = args instanceof RawBody ? await rawEnvelope(command, args) : { command, args };
  const call = wellFormed(JSON.stringify(envelope));
  const text = await window.veltra[target](call);
  const earlier = kept?.get(call);
  const reply = (
    earlier?.text === text ? earlier.reply : ((read && (await read(text))) ?? JSON.parse(text))
  ) as Reply<T>;
  if ("rejected" in reply) throw reply.rejected;
  kept?.set(call, { text, reply });
  return reply.resolved;
}

/**
 * Calls a command of the core. A failure rejects with its text. With `kept`, a reply of the very text received
 * last time for the same call is the value read then: it is neither parsed nor compared again, and what was
 * worked out of it by its identity holds. With `read`, a reply's text is read by it where it can.
 */
export const invoke = <T>(
  command: string,
  args: object = {},
  kept?: KeptReplies,
  read?: ReplyReader,
): Promise<T> => send("callCore", command, args, kept, read);

/** Calls a service of the shell. */
export const invokeShell = <T>(service: string, args: object = {}): Promise<T> =>
  send("callShell", service, args);
