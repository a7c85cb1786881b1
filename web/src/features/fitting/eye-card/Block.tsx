import type { ReactNode } from "react";
import styles from "./EyeCard.module.css";

interface BlockProps {
  title: string;
  picture?: ReactNode;
  /** On the title's line, at its right. */
  aside?: ReactNode;
  children?: ReactNode;
}

/** A titled band of the eye card. */
export function Block({ title, picture, aside, children }: BlockProps) {
  return (
    <section className={styles.block} aria-label={title}>
      <div className={styles.heading}>
        <h3>
          {picture}
          {title}
        </h3>
        {aside}
      </div>
      {children}
    </section>
  );
}
