import {
  editKera,
  editOrthoK,
  fittingCornea,
  isOrthoK,
  type LensSettings,
  SIMULATOR_MODELS,
  type SimulationSpec,
  type Trial,
} from "@/domain/fluorescein";
import { KeraPanel } from "./KeraPanel";
import { OrthoKPanel } from "./OrthoKPanel";
import { RIGID_PANELS } from "./rigid-panels";

interface LensPanelProps {
  trial: Trial;
  spec: SimulationSpec | null;
  /** The lens opened from the file or computed for the eye: shown as it is, whatever its model is made in. */
  opened: SimulationSpec | null;
  onChange: (change: Partial<LensSettings>) => void;
}

/** The settings of the lens being tried, whose recommended values come from the cornea it is fitted on. */
export function LensPanel({ trial, spec, opened, onChange }: LensPanelProps) {
  const { model, settings } = trial;
  const cornea = fittingCornea(trial);
  const { family } = SIMULATOR_MODELS[model];
  if (spec && isOrthoK(spec)) {
    return (
      <OrthoKPanel
        spec={spec}
        opened={opened}
        onChange={(change) => onChange({ [spec.kind]: editOrthoK(spec.p, change, cornea) })}
        onAddition={(addition) => onChange({ addition })}
      />
    );
  }
  if (spec && family !== "orthok" && family !== "kera") {
    const Panel = RIGID_PANELS[family];
    return (
      <Panel
        spec={spec}
        opened={opened}
        cornea={cornea}
        onChange={(change) => onChange({ [family]: { ...spec.p, ...change } })}
      />
    );
  }
  return (
    <KeraPanel
      lens={settings.kera}
      cornea={cornea}
      onChange={(change) => onChange({ kera: editKera(settings.kera, change) })}
    />
  );
}
