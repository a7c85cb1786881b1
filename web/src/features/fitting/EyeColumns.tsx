import type { ReactNode } from "react";
import type { LensFamily } from "@/domain/lens";
import { type BySide, SIDE_LABELS, SIDES, type Side } from "@/domain/side";
import { SideTag } from "@/ui/Badge";
import { type Segment, Segmented } from "@/ui/Segmented";
import styles from "./parts.module.css";

const FAMILIES: Segment<LensFamily | "none">[] = [
  { value: "orthok", label: "Ortho-K" },
  { value: "rigid", label: "Rigide" },
  { value: "soft", label: "Souple" },
  { value: "none", label: "Aucune" },
];

interface EyeColumnsProps {
  eyes: BySide<{ family: LensFamily | null }>;
  onFamily(side: Side, family: LensFamily | null): void;
  /** Locks both eyes, while a save runs. */
  disabled: boolean;
  children(side: Side): ReactNode;
}

/** Both eyes' halves of a dialog, right then left, each headed by the choice of its type of lens. */
export function EyeColumns({ eyes, onFamily, disabled, children }: EyeColumnsProps) {
  return (
    <fieldset className={styles.columns} disabled={disabled}>
      {SIDES.map((side) => (
        <section key={side} className={styles.eye} data-side={side} aria-label={SIDE_LABELS[side]}>
          <div className={styles.eyeHeader}>
            <SideTag side={side} />
            <h3>{SIDE_LABELS[side]}</h3>
            <Segmented
              label={`Type de lentille ${side}`}
              options={FAMILIES}
              value={eyes[side].family ?? "none"}
              onChange={(choice) => onFamily(side, choice === "none" ? null : choice)}
            />
          </div>
          {children(side)}
        </section>
      ))}
    </fieldset>
  );
}
