import type { JsonObject } from "@/domain/json";

export type Handlers = Record<string, (args: JsonObject) => unknown>;

/** Stands in for the core and the shell in a component test. A handler that throws rejects the call. */
export function installFakeCore(handlers: Handlers) {
  const calls: { command: string; args: JsonObject }[] = [];
  const listeners = new Set<(event: string) => void>();

  async function answer(envelope: string): Promise<string> {
    const { command, args } = JSON.parse(envelope);
    calls.push({ command, args });
    try {
      if (!(command in handlers)) throw `Command ${command} not found`;
      return JSON.stringify({ resolved: (await handlers[command](args)) ?? null });
    } catch (error) {
      return JSON.stringify({ rejected: String(error) });
    }
  }

  window.veltra = {
    callCore: answer,
    callShell: answer,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };

  return {
    /** The arguments of every call of a command so far. */
    argsOf: (command: string) => calls.filter((call) => call.command === command).map((call) => call.args),
    emit(event: string, payload: unknown) {
      for (const listener of listeners) listener(JSON.stringify({ event, payload }));
    },
  };
}
