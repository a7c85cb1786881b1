import { takeChars } from "@/domain/text";
import styles from "./Avatar.module.css";

const PIXELS = { sm: 28, md: 38, lg: 64 };

interface AvatarProps {
  lastName?: string | null;
  firstName?: string | null;
  size?: keyof typeof PIXELS | number;
  /** The colour of its outline. */
  ring?: string | null;
}

export function Avatar({ lastName, firstName, size = "md", ring }: AvatarProps) {
  const pixels = typeof size === "number" ? size : PIXELS[size];
  const initials = [lastName, firstName].map((name) => takeChars(name?.trim() ?? "", 1)).join("");
  return (
    <span
      className={styles.avatar}
      style={{ width: pixels, height: pixels, fontSize: pixels * 0.37, borderColor: ring ?? undefined }}
      aria-hidden
    >
      {initials.toUpperCase() || "?"}
    </span>
  );
}
