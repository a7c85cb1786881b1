import {
  correctionOf,
  type OrthoKSetting,
  type OrthoKSettings,
  type OrthoKSpec,
  type Range,
  type SimulationSpec,
  trialDiameters,
  trialRanges,
} from "@/domain/fluorescein";
import { Checkbox } from "@/ui/Field";
import { Slider } from "@/ui/Slider";
import { binder, DiameterSelect, Fields, Group, NumberBox } from "./controls";

interface OrthoKPanelProps {
  spec: OrthoKSpec;
  /** The lens opened from the file or computed for the eye, whose values its model's controls reach. */
  opened: SimulationSpec | null;
  onChange: (change: Partial<OrthoKSettings>) => void;
  onAddition: (addition: number) => void;
}

export function OrthoKPanel({ spec, opened, onChange, onAddition }: OrthoKPanelProps) {
  const { kind, variant, add, p } = spec;
  const bind = binder(p, onChange);
  const correction = correctionOf(spec);
  const ranges = trialRanges(spec, opened);
  /** A setting's control, within the values that the lens's model is made in. */
  const control = (key: OrthoKSetting, ...followers: OrthoKSetting[]) => ({
    ...(ranges[key] as Range),
    ...bind(key, ...followers),
  });
  return (
    <>
      <Group title={kind === "vmxh" ? "Lentille orthoK hypermétropie" : "Lentille orthoK"}>
        <DiameterSelect choices={trialDiameters(spec) ?? []} {...bind("diameter")} />
        <Fields>
          <NumberBox label="K" {...control("K")} />
          <NumberBox label={correction} {...control(correction)} />
          <NumberBox label="P" {...control("P")} />
          <NumberBox label="C" {...control("C")} />
          {p.C > 0 && <NumberBox label="K'" {...control("Kp")} />}
          {p.C > 0 && <NumberBox label="P'" {...control("Pp")} />}
        </Fields>
        {kind === "vmxm" && !variant && (
          <Checkbox checked={p.myopiaControl} onChange={(myopiaControl) => onChange({ myopiaControl })}>
            Contrôle myopie (Øzo 5 mm)
          </Checkbox>
        )}
      </Group>
      <Group title="Compléments Tavrelis">
        {variant === "near" && (
          <Slider
            label="Addition"
            min={0.5}
            max={3}
            step={0.25}
            signed
            unit=" D"
            value={add}
            onChange={onAddition}
          />
        )}
        <Slider label="Compl Øzo" signed {...control("complOzoFlat", "complOzoSteep")} />
        <Slider label="Compl TLT bord" signed unit=" µm" {...control("complTltR5")} />
      </Group>
    </>
  );
}
