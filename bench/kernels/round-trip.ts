import { get_scan_paths } from "@/core/commands/scan";
import { medianMs } from "../support/timing";

// The page's clock ticks in tenths of a millisecond, so calls are timed by the hundred.
const CALLS = 100;

export default async function roundTripMs(): Promise<number> {
  const batchMs = await medianMs(15, async () => {
    for (let call = 0; call < CALLS; call++) await get_scan_paths();
  });
  return batchMs / CALLS;
}
