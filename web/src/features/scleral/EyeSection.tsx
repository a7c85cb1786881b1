import type { ReactNode } from "react";
import { type OrderLens, orderProblems, type ScleralEye } from "@/domain/scleral";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { SideTag } from "@/ui/Badge";
import { Notice } from "@/ui/Notice";
import { Card } from "@/ui/Page";
import styles from "./VevuderPanel.module.css";

/** What every card of an eye's column is given. */
export interface EyeProps {
  side: Side;
  eye: ScleralEye;
  onChange: (change: Partial<ScleralEye>) => void;
}

/** Why an order marked as placed is not changed: the sheet would say ordered of a lens never sent. */
export const PLACED_ORDER =
  "Commande passée : « Annuler » dans le bon de commande pour la modifier, puis la marquer de nouveau.";

export function EyeSection({ side, title, children }: { side: Side; title: string; children: ReactNode }) {
  return (
    <Card
      className={styles.eye}
      data-side={side}
      aria-label={`${title}, ${SIDE_LABELS[side]}`}
      title={
        <>
          <SideTag side={side} />
          {title}
        </>
      }
    >
      {children}
    </Card>
  );
}

export function OrderProblems({ lens }: { lens: OrderLens }) {
  return orderProblems(lens).map((problem) => (
    <Notice key={problem} tone="warning">
      {problem}
    </Notice>
  ));
}
