import { Pause, Play } from "lucide-react";
import {
  type Apex,
  CENTRED,
  decentration,
  FULL_SCALE,
  fluoCssGradient,
  limitOffset,
  type Offset,
} from "@/domain/fluorescein";
import { formatNumber, toDegrees } from "@/domain/numbers";
import { wrapAngle } from "@/domain/topography";
import { Button } from "@/ui/Button";
import type { LensMotion } from "@/views/fluorescein";
import styles from "./StageBar.module.css";

const COLOUR_BAR = { backgroundImage: fluoCssGradient() };

const isCentred = (offset: Offset) => decentration(offset) < 0.005;

function offsetText(offset: Offset): string {
  if (isCentred(offset)) return "Lentille centrée — glisser pour décentrer";
  const degrees = toDegrees(wrapAngle(Math.atan2(offset.dy, offset.dx)));
  return `Décentrement ${formatNumber(decentration(offset))} mm @ ${formatNumber(degrees, 0)}°`;
}

/** Under the maps: their legend, where the lens stands, and the ways to move it. */
export function StageBar({ motion, apex }: { motion: LensMotion; apex: Apex | null }) {
  const { offset, moveTo, blinking, setBlinking } = motion;
  const offApex = apex && Math.hypot(apex.x - offset.dx, apex.y - offset.dy) > 0.02;
  return (
    <div className={styles.bar}>
      <div className={styles.legend}>
        <span>0</span>
        <span className={styles.colours} style={COLOUR_BAR} />
        <span>≥{FULL_SCALE} µm</span>
      </div>
      <span className={styles.offset}>{offsetText(offset)}</span>
      <div className={styles.actions}>
        {offApex && !blinking && (
          <Button
            variant="onBrand"
            size="sm"
            title={`Apex détecté à ${formatNumber(Math.hypot(apex.x, apex.y))} mm du centre (${formatNumber(apex.curvature, 1)} D)`}
            onClick={() => moveTo(limitOffset({ dx: apex.x, dy: apex.y }))}
          >
            Centrer sur l'apex
          </Button>
        )}
        {!isCentred(offset) && !blinking && (
          <Button variant="onBrand" size="sm" onClick={() => moveTo(CENTRED)}>
            Recentrer
          </Button>
        )}
        <Button
          variant="onBrand"
          size="sm"
          icon={blinking ? Pause : Play}
          onClick={() => setBlinking(!blinking)}
        >
          {blinking ? "Stop mouvement" : "Simuler le mouvement"}
        </Button>
      </div>
    </div>
  );
}
