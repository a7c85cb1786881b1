import {
  correctionOf,
  ORTHOK_DIAMETERS,
  type OrthoKField,
  type OrthoKSettings,
  type OrthoKSpec,
  orthoKFieldRange,
} from "@/domain/fluorescein";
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
  /** A setting's field, within the values that the lens's model is made in. */
  const field = (key: OrthoKField, own: typeof RADIUS) => ({
    step: own.step,
    ...orthoKFieldRange(spec, key, own),
    ...bind(key),
  });
  return (
    <>
      <Group title={kind === "vmxh" ? "Lentille orthoK hypermétropie" : "Lentille orthoK"}>
        <DiameterSelect choices={ORTHOK_DIAMETERS} {...bind("diameter")} />
        <Fields>
          <NumberBox label="K" {...field("K", RADIUS)} />
          <NumberBox label={correction} {...field(correction, POWER)} />
          <NumberBox label="P" {...field("P", RADIUS)} />
          <NumberBox label="C" {...field("C", POWER)} />
          {p.C > 0 && <NumberBox label="K'" {...field("Kp", RADIUS)} />}
          {p.C > 0 && <NumberBox label="P'" {...field("Pp", RADIUS)} />}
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
