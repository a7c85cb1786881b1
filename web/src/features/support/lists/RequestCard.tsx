import type { CSSProperties, ReactNode } from "react";
import type { StatusBadge } from "@/domain/support";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import styles from "./lists.module.css";

const LAST_STAGGERED = 14;

interface RequestCardProps {
  position: number;
  reference: string;
  /** Between the reference and the title. */
  tags?: ReactNode;
  title: string;
  openTitle: string;
  status: StatusBadge;
  unread?: boolean;
  details: string;
  onOpen(): void;
}

/** A share or a ticket in its list. */
export function RequestCard(props: RequestCardProps) {
  const { position, reference, tags, title, openTitle, status, unread, details, onOpen } = props;
  return (
    <li
      className={styles.card}
      data-tone={status.tone}
      data-unread={unread || undefined}
      style={{ "--i": Math.min(position, LAST_STAGGERED) } as CSSProperties}
    >
      <div className={styles.head}>
        <span className={styles.reference}>{reference}</span>
        {tags}
        <button type="button" className={styles.title} title={openTitle} onClick={onOpen}>
          {title}
        </button>
        {unread && <strong className={styles.unread}>Nouvelle réponse</strong>}
        <Status {...status} />
      </div>
      <p className={styles.details}>{details}</p>
      <Button size="sm" variant={unread ? "primary" : "secondary"} onClick={onOpen}>
        {unread ? "Lire la réponse" : "Ouvrir"}
      </Button>
    </li>
  );
}

export const Status = ({ label, tone }: StatusBadge) => <Badge tone={tone}>{label}</Badge>;
