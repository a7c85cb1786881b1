import { correctionOf, ORTHOK_DIAMETERS, type OrthoKSettings, type OrthoKSpec } from "@/domain/fluorescein";
import { Checkbox } from "@/ui/Field";
import { Slider } from "@/ui/Slider";
import { binder, DiameterSelect, Fields, Group, NumberBox } from "./controls";

interface OrthoKPanelProps {
  spec: OrthoKSpec;
  onChange: (change: Partial<OrthoKSettings>) => void;
  onAddition: (addition: number) => void;
}

const RADIUS = { min: 6, max: 11, step: 0.05 };
const POWER = { min: 0, max: 25, step: 0.25 };

export function OrthoKPanel({ spec, onChange, onAddition }: OrthoKPanelProps) {
  const { kind, variant, add, p } = spec;
  const bind = binder(p, onChange);
  const correction = correctionOf(spec);
  return (
    <>
      <Group title={kind === "vmxh" ? "Lentille orthoK hypermétropie" : "Lentille orthoK"}>
        <DiameterSelect choices={ORTHOK_DIAMETERS} {...bind("diameter")} />
        <Fields>
          <NumberBox label="K" {...RADIUS} {...bind("K")} />
          <NumberBox label={correction} {...POWER} {...bind(correction)} />
          <NumberBox label="P" {...RADIUS} {...bind("P")} />
          <NumberBox label="C" {...POWER} {...bind("C")} />
          {p.C > 0 && <NumberBox label="K'" {...RADIUS} {...bind("Kp")} />}
          {p.C > 0 && <NumberBox label="P'" {...RADIUS} {...bind("Pp")} />}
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
        <Slider
          label="Compl Øzo"
          min={-1}
          max={1}
          step={0.1}
          signed
          {...bind("complOzoFlat", "complOzoSteep")}
        />
        <Slider
          label="Compl TLT bord"
          min={-100}
          max={100}
          step={5}
          signed
          unit=" µm"
          {...bind("complTltR5")}
        />
      </Group>
    </>
  );
}
