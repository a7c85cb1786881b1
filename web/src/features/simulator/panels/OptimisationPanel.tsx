import { RotateCcw } from "lucide-react";
import {
  type Adjustments,
  type ConicCornea,
  DEFAULT_ADJUSTMENTS,
  isOrthoK,
  lensProblems,
  orderChips,
  orderProblems,
  refusedCornea,
  type SimulationSpec,
} from "@/domain/fluorescein";
import { Button } from "@/ui/Button";
import { Checkbox } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Slider } from "@/ui/Slider";
import { correctedReference } from "../readouts";
import { binder, Group, Hint, Values } from "./controls";

interface OptimisationPanelProps {
  spec: SimulationSpec | null;
  /** Of the eye the lens is tried on: an ortho-K lens's power may follow it. */
  eyeSphere: number | null;
  cornea: ConicCornea;
  on: boolean;
  onSwitch: (on: boolean) => void;
  adjustments: Adjustments;
  onChange: (change: Partial<Adjustments>) => void;
}

const CURSOR = { min: -0.5, max: 0.5, step: 0.05, signed: true };

export function OptimisationPanel({
  spec,
  eyeSphere,
  cornea,
  on,
  onSwitch,
  adjustments,
  onChange,
}: OptimisationPanelProps) {
  const bind = binder(adjustments, onChange);
  const order = spec ? orderChips(spec, adjustments, eyeSphere) : [];
  // Off, the lens tried is what would be ordered.
  const unmade = spec ? (on ? orderProblems(spec, adjustments, eyeSphere) : lensProblems(spec)) : [];
  const state = on ? "activée" : "off";
  // Another lens than an ortho-K is optimised on the keratometry corrected: not on one that its fields refuse.
  const refused = spec && isOrthoK(spec) ? null : refusedCornea(cornea);
  return (
    <Group
      title="Optimisation"
      action={
        <Checkbox role="switch" aria-label={`Optimisation ${state}`} checked={on} onChange={onSwitch}>
          {state}
        </Checkbox>
      }
    >
      <Hint>
        Curseurs Tavrelis : correction de la cornée de référence → image fluo optimisée (comparée à l'essai à
        droite).
      </Hint>
      {on && refused && (
        <Notice tone="warning">Optimisation impossible sur cette kératométrie : {refused}.</Notice>
      )}
      {on && !refused && (
        <>
          <Slider label="Curseur central" {...CURSOR} {...bind("central")} />
          <Slider label="Curseur périph plat" {...CURSOR} {...bind("periphFlat")} />
          <Slider label="Curseur périph serré" {...CURSOR} {...bind("periphSteep")} />
          <Button size="sm" icon={RotateCcw} onClick={() => onChange(DEFAULT_ADJUSTMENTS)}>
            Réinitialiser (0 / −0,10 / +0,10)
          </Button>
          <Values look="rows" values={correctedReference(spec, cornea, adjustments)} />
          <h4>{spec && isOrthoK(spec) ? "Nouveaux paramètres à commander" : "Complément à commander"}</h4>
          {order.length > 0 ? (
            <Values look="chips" values={order} />
          ) : (
            <Hint>
              Périphérie non ajustable sur ce modèle (rien à ajouter). Le curseur central correspond à un
              ajustement de r0.
            </Hint>
          )}
        </>
      )}
      {unmade.length > 0 && (
        <Notice tone="warning">
          <b>Paramètres hors fabrication, à ne pas commander</b> : {unmade.join(" · ")}
        </Notice>
      )}
    </Group>
  );
}
