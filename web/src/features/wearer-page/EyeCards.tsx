import { useState } from "react";
import { SIDES, type Side } from "@/domain/side";
import type { FileView } from "@/domain/visits";
import { EyeControl, EyeCorrection, EyeDifferential } from "@/features/controls";
import { EyeCard } from "@/features/fitting";
import { EyeAlbum } from "@/features/photos";
import styles from "./Consultation.module.css";

/** The two eyes of the open file, with what the other areas add to each. */
export function EyeCards({ file }: { file: FileView }) {
  const [correcting, setCorrecting] = useState<Side | null>(null);
  return (
    <div className={styles.eyes}>
      {SIDES.map((side) => (
        <EyeCard key={side} side={side} file={file} onCorrect={() => setCorrecting(side)}>
          <EyeDifferential side={side} />
          <EyeAlbum side={side} />
          <EyeControl side={side} />
        </EyeCard>
      ))}
      {correcting && <EyeCorrection side={correcting} onClose={() => setCorrecting(null)} />}
    </div>
  );
}
