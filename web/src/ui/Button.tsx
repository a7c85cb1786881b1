import type { LucideIcon } from "lucide-react";
import { type ComponentProps, memo } from "react";
import styles from "./Button.module.css";
import { cx } from "./cx";
import { Spinner } from "./Progress";

export interface ButtonProps extends ComponentProps<"button"> {
  /** "primary" is for the one main action of a screen, "onBrand" for a coloured or dark ground. */
  variant?: "primary" | "secondary" | "ghost" | "text" | "danger" | "onBrand";
  size?: "sm" | "md" | "lg";
  icon?: LucideIcon;
  /** Shows a spinner and refuses presses. */
  busy?: boolean;
}

/** Building an icon costs more than all the rest of its button. */
const ButtonIcon = memo(({ icon: Icon, size }: { icon: LucideIcon; size: number }) => <Icon size={size} />);

export function Button({
  variant = "secondary",
  size = "md",
  icon,
  busy,
  disabled,
  className,
  children,
  ...rest
}: ButtonProps) {
  const iconSize = size === "sm" ? 15 : 17;
  return (
    <button
      type="button"
      className={cx(styles.button, styles[variant], styles[size], className)}
      disabled={disabled || busy}
      aria-busy={busy}
      {...rest}
    >
      {busy ? <Spinner size={iconSize} /> : icon && <ButtonIcon icon={icon} size={iconSize} />}
      {children}
    </button>
  );
}

interface IconButtonProps extends Omit<ButtonProps, "children"> {
  icon: LucideIcon;
  /** Its tooltip and its name for assistive technology. */
  label: string;
}

export function IconButton({ label, variant = "ghost", className, ...rest }: IconButtonProps) {
  return (
    <Button
      variant={variant}
      className={cx(styles.square, className)}
      title={label}
      aria-label={label}
      {...rest}
    />
  );
}
