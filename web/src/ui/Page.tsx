import { ChevronRight } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cx } from "./cx";
import styles from "./Page.module.css";

/** A page of the main area: a padded column that scrolls. */
export function Page({ className, ...rest }: ComponentProps<"div">) {
  return <div className={cx(styles.page, className)} {...rest} />;
}

export function PageHeader({
  title,
  subtitle,
  actions,
}: {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
}) {
  return (
    <header className={styles.header}>
      <h1>{title}</h1>
      {subtitle && (
        <p className={styles.subtitle}>
          <ChevronRight size={16} strokeWidth={1.3} />
          {subtitle}
        </p>
      )}
      {actions && <div className={styles.actions}>{actions}</div>}
    </header>
  );
}

interface SectionProps extends Omit<ComponentProps<"section">, "title"> {
  title?: ReactNode;
  actions?: ReactNode;
}

/** A titled group, without a frame. */
export function Section({ title, actions, className, children, ...rest }: SectionProps) {
  return (
    <section className={cx(styles.section, className)} {...rest}>
      {(title || actions) && (
        <div className={styles.sectionHeader}>
          {title && <h2>{title}</h2>}
          {actions && <div className={styles.actions}>{actions}</div>}
        </div>
      )}
      {children}
    </section>
  );
}

/** A section on a white card. */
export function Card({ className, ...rest }: SectionProps) {
  return <Section className={cx(styles.card, className)} {...rest} />;
}
