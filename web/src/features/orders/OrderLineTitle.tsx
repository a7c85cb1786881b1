import { family_badge } from "@/domain/lens";
import type { OrderLine } from "@/domain/orders";
import { SideTag } from "@/ui/Badge";
import styles from "./OrderLineTitle.module.css";

/** The eye, the model with its family's colour, and the material. */
export function OrderLineTitle({ line }: { line: OrderLine }) {
  return (
    <span className={styles.title}>
      <SideTag side={line.side} />
      <span className={styles.dot} style={{ background: family_badge(line.modelId).color }} />
      <b>{line.model}</b>
      {line.material && <span className={styles.material}>{line.material}</span>}
    </span>
  );
}
