export const LINK_PREFIX = "orvane://";

const SESSION_URL = /^http:\/\/[^/?#]+\/p\/[0-9a-f]{64}$/i;

/** The address of a workstation's session in a scanned text or in a link to the app. Null when it holds none. */
export function parseSessionLink(text: string): string | null {
  const link = text.trim();
  if (!link.startsWith(LINK_PREFIX)) return SESSION_URL.test(link) ? link : null;
  try {
    return parseSessionLink(new URL(link).searchParams.get("u") ?? "");
  } catch {
    return null;
  }
}
