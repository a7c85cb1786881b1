import { type ReactNode, useLayoutEffect } from "react";
import type { Wearer } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { WearerAvatar, WearerName } from "@/features/wearers";
import { useResize } from "@/ui/resize";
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
  const { fileOpen, wornLenses } = useWearerSession();
  return (
    <WearerBarFit>
      <button type="button" className={styles.wearer} title="Revenir en haut de la fiche" onClick={onTop}>
        <WearerAvatar wearer={wearer} lenses={wornLenses} size={30} />
        <WearerName wearer={wearer} />
      </button>
      <ConsultSwitch onSelect={onSelect} />
      <div className={styles.file}>{fileOpen && <FileActions />}</div>
      <div className={styles.general}>
        <WearerActions />
      </div>
    </WearerBarFit>
  );
}

/** Takes the lowest compaction level at which the bar's content fits. */
const fit = (bar: HTMLElement) =>
  ["0", "1", "2"].some((level) => {
    if (bar.dataset.level !== level) bar.dataset.level = level;
    return bar.scrollWidth <= bar.clientWidth;
  });

/** Fits itself again whenever its content or its width changes. */
function WearerBarFit({ children }: { children: ReactNode }) {
  const bar = useResize<HTMLDivElement>(fit);
  useLayoutEffect(() => {
    const element = bar.current;
    if (!element) return;
    const contents = new MutationObserver(() => fit(element));
    contents.observe(element, { subtree: true, childList: true, characterData: true });
    return () => contents.disconnect();
  }, [bar]);
  return (
    <div ref={bar} className={styles.bar} role="toolbar" aria-label="Barre du porteur">
      {children}
    </div>
  );
}
