import type { LucideIcon } from "lucide-react";
import { ToggleGroup } from "radix-ui";
import type { ReactNode } from "react";
import { cx } from "./cx";
import styles from "./Segmented.module.css";

export interface Segment<T extends string> {
  value: T;
  label: ReactNode;
  icon?: LucideIcon;
  title?: string;
  "aria-label"?: string;
  disabled?: boolean;
}

interface SegmentedProps<T extends string> {
  /** Names the group for assistive technology. */
  label: string;
  options: readonly Segment<T>[];
  value: T | null | undefined;
  onChange: (value: T) => void;
  /** When given, pressing the chosen option again calls it. */
  onClear?: () => void;
  /** "chips" are separate and wrap, for the answers of a form. */
  look?: "bar" | "chips";
  /** Announced as tabs, for a choice of what the screen shows. */
  tabs?: boolean;
  size?: "sm" | "md";
  disabled?: boolean;
  className?: string;
}

/** One choice among a few, all in view. */
export function Segmented<T extends string>(props: SegmentedProps<T>) {
  const {
    label,
    options,
    value,
    onChange,
    onClear,
    look = "bar",
    tabs,
    size = "md",
    disabled,
    className,
  } = props;
  return (
    <ToggleGroup.Root
      type="single"
      aria-label={label}
      {...(tabs && { role: "tablist" })}
      className={cx(styles[look], size === "sm" && styles.small, className)}
      value={value ?? ""}
      disabled={disabled}
      onValueChange={(next) => (next === "" ? onClear?.() : onChange(next as T))}
    >
      {options.map(({ icon: Icon, label: text, ...item }) => (
        <ToggleGroup.Item
          key={item.value}
          className={styles.option}
          {...item}
          {...(tabs && { role: "tab", "aria-checked": undefined, "aria-selected": item.value === value })}
        >
          {Icon && <Icon size={15} />}
          {text}
        </ToggleGroup.Item>
      ))}
    </ToggleGroup.Root>
  );
}
