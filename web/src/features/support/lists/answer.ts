import { errorText, type Outcome, succeeded } from "@/core/invoke";
import type { Notify } from "@/ui/Toasts";

/** The object that a service answered under `key`. Rejects with the failure's text, else with `fallback`. */
export async function answerOf<Key extends string, Reply extends Record<Key, unknown>>(
  call: Promise<Outcome<Reply>>,
  key: Key,
  fallback: string,
): Promise<NonNullable<Reply[Key]>> {
  return (await succeeded(call, fallback))[key] ?? Promise.reject(fallback);
}

/** A `catch` handler that shows the failure and gives null. */
export const toastAs = (notify: Notify, title: string) => (error: unknown) => {
  notify("error", title, errorText(error));
  return null;
};
