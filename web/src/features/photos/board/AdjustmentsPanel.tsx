import { X } from "lucide-react";
import {
  ADJUSTMENT_SLIDERS,
  type Adjustments,
  FLUO_ADJUSTMENTS,
  isAdjusted,
  UNADJUSTED,
} from "@/domain/photos";
import { Button, IconButton } from "@/ui/Button";
import { useEscapeLayer } from "@/ui/escape";
import { Slider } from "@/ui/Slider";
import styles from "./AdjustmentsPanel.module.css";

interface AdjustmentsPanelProps {
  adjustments: Adjustments;
  onChange: (adjustments: Adjustments) => void;
  onClose: () => void;
}

/** Lies along the foot of a photo, which stays in view. */
export function AdjustmentsPanel({ adjustments, onChange, onClose }: AdjustmentsPanelProps) {
  useEscapeLayer(undefined, onClose);
  return (
    <div className={styles.panel}>
      <div className={styles.sliders}>
        {ADJUSTMENT_SLIDERS.map(({ key, ...slider }) => (
          <fieldset
            key={key}
            title="Double-clic sur le curseur : valeur d'origine"
            onDoubleClick={() => onChange({ ...adjustments, [key]: UNADJUSTED[key] })}
          >
            <Slider
              {...slider}
              step={5}
              unit=" %"
              value={adjustments[key]}
              onChange={(percent) => onChange({ ...adjustments, [key]: percent })}
            />
          </fieldset>
        ))}
      </div>
      <div className={styles.actions}>
        <Button size="sm" onClick={() => onChange(FLUO_ADJUSTMENTS)}>
          Faire ressortir la fluo
        </Button>
        <Button
          size="sm"
          variant="ghost"
          disabled={!isAdjusted(adjustments)}
          onClick={() => onChange(UNADJUSTED)}
        >
          Réinitialiser
        </Button>
        <IconButton size="sm" icon={X} label="Fermer les réglages" onClick={onClose} />
      </div>
    </div>
  );
}
