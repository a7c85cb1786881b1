import type { ReactNode } from "react";
import type { LensFamily } from "@/domain/lens";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { SideTag } from "@/ui/Badge";
import { type Segment, Segmented } from "@/ui/Segmented";
import styles from "./parts.module.css";

const FAMILIES: Segment<LensFamily | "none">[] = [
  { value: "orthok", label: "Ortho-K" },
  { value: "rigid", label: "Rigide" },
  { value: "soft", label: "Souple" },
  { value: "none", label: "Aucune" },
];

interface EyeColumnProps {
  side: Side;
  family: LensFamily | null;
  onFamily(family: LensFamily | null): void;
  children: ReactNode;
}

/** One eye's half of a dialog, headed by the choice of its type of lens. */
export function EyeColumn({ side, family, onFamily, children }: EyeColumnProps) {
  return (
    <section className={styles.eye} data-side={side} aria-label={SIDE_LABELS[side]}>
      <div className={styles.eyeHeader}>
        <SideTag side={side} />
        <h3>{SIDE_LABELS[side]}</h3>
        <Segmented
          label={`Type de lentille ${side}`}
          options={FAMILIES}
          value={family ?? "none"}
          onChange={(choice) => onFamily(choice === "none" ? null : choice)}
        />
      </div>
      {children}
    </section>
  );
}
