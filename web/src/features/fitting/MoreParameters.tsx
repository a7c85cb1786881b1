import { type ReactNode, useState } from "react";
import styles from "./parts.module.css";

interface MoreParametersProps {
  title: string;
  startsOpen?: boolean;
  children: ReactNode;
}

/** The parameters that most lenses leave alone, folded under their title. */
export function MoreParameters({ title, startsOpen = false, children }: MoreParametersProps) {
  const [open, setOpen] = useState(startsOpen);
  return (
    <details className={styles.more} open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>{title}</summary>
      {open && children}
    </details>
  );
}
