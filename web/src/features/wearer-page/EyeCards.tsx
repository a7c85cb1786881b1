import { SIDES } from "@/domain/side";
import type { FileView } from "@/domain/visits";
import { EyeCard } from "@/features/fitting";
import { EyeAlbum } from "@/features/photos";
import styles from "./Consultation.module.css";

/** The two eyes of the open file, with what the other areas add to each. */
export function EyeCards({ file }: { file: FileView }) {
  return (
    <div className={styles.eyes}>
      {SIDES.map((side) => (
        <EyeCard key={side} side={side} file={file}>
          <EyeAlbum side={side} />
        </EyeCard>
      ))}
    </div>
  );
}
