import type { ModeChoice } from "@/domain/topography";
import { Segmented } from "@/ui/Segmented";

interface ModeSwitchProps<Mode extends string> {
  label?: string;
  modes: readonly ModeChoice<Mode>[];
  value: Mode;
  onChange(mode: NoInfer<Mode>): void;
  size?: "sm" | "md";
  className?: string;
}

/** Chooses among `MAP_MODES` or `DIFFERENCE_MODES`. */
export function ModeSwitch<Mode extends string>({
  label = "Mode de la topographie",
  modes,
  ...rest
}: ModeSwitchProps<Mode>) {
  return (
    <Segmented
      label={label}
      options={modes.map(({ hint, ...mode }) => ({ ...mode, title: hint }))}
      {...rest}
    />
  );
}
