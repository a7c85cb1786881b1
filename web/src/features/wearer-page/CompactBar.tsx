import { type ReactNode, useLayoutEffect, useRef } from "react";
import type { Wearer } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { WearerAvatar, WearerName } from "@/features/wearers";
import styles from "./CompactBar.module.css";
import { FileActions } from "./FileActions";
import { ConsultSwitch } from "./time-line/ConsultSwitch";
import { WearerActions } from "./WearerActions";

interface CompactBarProps {
  wearer: Wearer;
  onTop(): void;
  onSelect(fileId: string): void;
}

/** Keeps the wearer, the consultations and the actions at hand once the header has scrolled away. */
export function CompactBar({ wearer, onTop, onSelect }: CompactBarProps) {
  const { selectedFile, wornLenses } = useWearerSession();
  return (
    <WearerBarFit>
      <button type="button" className={styles.wearer} title="Revenir en haut de la fiche" onClick={onTop}>
        <WearerAvatar wearer={wearer} lenses={wornLenses} size={30} />
        <WearerName wearer={wearer} />
      </button>
      <ConsultSwitch onSelect={onSelect} />
      <div className={styles.file}>{selectedFile && <FileActions />}</div>
      <div className={styles.general}>
        <WearerActions />
      </div>
    </WearerBarFit>
  );
}

/** Takes the lowest compaction level at which its content fits, whenever the content or the width changes. */
function WearerBarFit({ children }: { children: ReactNode }) {
  const bar = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = bar.current;
    if (!element) return;
    const fit = () =>
      ["0", "1", "2"].some((level) => {
        if (element.dataset.level !== level) element.dataset.level = level;
        return element.scrollWidth <= element.clientWidth;
      });
    const [sizes, contents] = [new ResizeObserver(fit), new MutationObserver(fit)];
    sizes.observe(element);
    contents.observe(element, { subtree: true, childList: true, characterData: true });
    return () => {
      sizes.disconnect();
      contents.disconnect();
    };
  }, []);
  return (
    <div ref={bar} className={styles.bar} role="toolbar" aria-label="Barre du porteur">
      {children}
    </div>
  );
}
