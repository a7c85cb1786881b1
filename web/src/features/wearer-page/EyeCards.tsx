import { memo } from "react";
import { useStateFor } from "@/core/useStateFor";
import { SIDES, type Side } from "@/domain/side";
import { eyeOf, type FileView } from "@/domain/visits";
import { EyeControl, EyeCorrection, EyeDifferential } from "@/features/controls";
import { EyeCard } from "@/features/fitting";
import { EyeAlbum } from "@/features/photos";
import styles from "./Consultation.module.css";

/** The two eyes of the open file, with what the other areas add to each. */
export function EyeCards({ file }: { file: FileView }) {
  // Should the page show another file while a correction is open, it closes, rather than be saved into the other.
  const [correcting, setCorrecting] = useStateFor<Side>(file.fileId);
  return (
    <div className={styles.eyes}>
      {SIDES.map((side) => (
        <EyeColumn key={side} side={side} file={file} onCorrect={setCorrecting} />
      ))}
      {correcting && <EyeCorrection side={correcting} onClose={() => setCorrecting(null)} />}
    </div>
  );
}

interface EyeColumnProps {
  side: Side;
  file: FileView;
  onCorrect(side: Side): void;
}

/**
 * An edit gives the file new eyes, but the eye that was not edited keeps its record: its card is not drawn
 * again. A card reads of the file only its own eye and the members other than the eyes and the warnings, which
 * the consultation shows above the cards: a file read again with a warning fewer, as when its notes could be
 * synchronised this time, draws no card again.
 */
const EyeColumn = memo(
  function EyeColumn({ side, file, onCorrect }: EyeColumnProps) {
    return (
      <EyeCard side={side} file={file} onCorrect={() => onCorrect(side)}>
        <EyeDifferential side={side} />
        <EyeAlbum side={side} />
        <EyeControl side={side} />
      </EyeCard>
    );
  },
  (before, after) =>
    before.side === after.side &&
    before.onCorrect === after.onCorrect &&
    eyeOf(before.file.eyes, before.side) === eyeOf(after.file.eyes, after.side) &&
    sameBesideEyes(before.file, after.file),
);

function sameBesideEyes(before: FileView, after: FileView): boolean {
  const keys = new Set([...Object.keys(before), ...Object.keys(after)]);
  keys.delete("eyes");
  keys.delete("warnings");
  return [...keys].every((key) => before[key as keyof FileView] === after[key as keyof FileView]);
}
