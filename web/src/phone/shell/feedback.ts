import { shellOnPhone } from "./index";
import type { ImpactStyle, PhoneShell } from "./phone-shell";

function give(haptic: (haptics: PhoneShell["haptics"]) => Promise<void>, vibrationMs: number): void {
  const shell = shellOnPhone();
  if (shell) haptic(shell.haptics).catch(() => {});
  else navigator.vibrate?.(vibrationMs);
}

/** What the hand feels. Never fails. */
export const feedback = {
  tick: () => give((haptics) => haptics.selection(), 4),
  impact: (style: ImpactStyle = "light") => give((haptics) => haptics.impact(style), 10),
  success: () => give((haptics) => haptics.success(), 18),
};
