import {
  alignKera,
  type ConicCornea,
  type KeraTrial,
  keraAlignment,
  keraRadiusRange,
  smallestKeraDiameter,
  widestKeraOpticZone,
} from "@/domain/fluorescein";
import { formatNumber } from "@/domain/numbers";
import { Checkbox } from "@/ui/Field";
import { Slider } from "@/ui/Slider";
import { binder, Fields, Group, Hint, NumberBox, Suggestion } from "./controls";

interface KeraPanelProps {
  lens: KeraTrial;
  cornea: ConicCornea;
  onChange: (change: Partial<KeraTrial>) => void;
}

const DIAMETER = { min: 7, max: 13 };
const OPTIC_ZONE = { min: 3, max: 10 };

const QUADRANTS = [
  { label: "0°", ecc: "ecc0", deg: "deg0" },
  { label: "90°", ecc: "ecc90", deg: "deg90" },
  { label: "180°", ecc: "ecc180", deg: "deg180" },
  { label: "Q4", ecc: "eccQ4", deg: "degQ4" },
] as const;

export function KeraPanel({ lens, cornea, onChange }: KeraPanelProps) {
  const bind = binder(lens, onChange);
  const aligned = keraAlignment(cornea, lens);
  // A radius spans the optical zone, which is held to the radii in turn.
  const radius = { ...keraRadiusRange(lens), step: 0.05 };
  const onK = alignKera(cornea.kFlat, cornea.kSteep);
  const heldBack = aligned.R !== onK.R || aligned.Rs !== onK.Rs;
  return (
    <>
      <Group title="NERIO KERA — bitorique 4 quadrants">
        <Fields>
          <NumberBox label="R₀ plat" {...radius} {...bind("R")} />
          <NumberBox label="R₀ cambré" {...radius} {...bind("Rs")} />
          <NumberBox label="R₀ Q4" {...radius} {...bind("RQ4")} />
          <NumberBox
            label="ØT"
            min={smallestKeraDiameter(lens, DIAMETER.min, DIAMETER.max)}
            max={DIAMETER.max}
            step={0.1}
            {...bind("diameter")}
          />
          <NumberBox
            label="Øzo"
            min={OPTIC_ZONE.min}
            max={Math.min(OPTIC_ZONE.max, widestKeraOpticZone(lens))}
            step={0.1}
            {...bind("dzo")}
          />
          <NumberBox label="Axe Q4" min={180} max={359} step={1} {...bind("axeQ4")} />
        </Fields>
        <Suggestion onClick={() => onChange(aligned)}>
          Aligner sur K : R {formatNumber(aligned.R)} / R' {formatNumber(aligned.Rs)} @ {aligned.rotation}°
        </Suggestion>
        {heldBack && (
          <Hint>
            K {formatNumber(onK.R)} / {formatNumber(onK.Rs)} ramené au plus proche : avec cette Øzo, la
            lentille prend des rayons de {formatNumber(radius.min)} à {formatNumber(radius.max)}.
          </Hint>
        )}
      </Group>
      <Group title="Réglages">
        <Slider label="Dégagement apical" min={0} max={60} step={1} unit=" µm" {...bind("tltC")} />
        <Slider label="Rotation torique" min={0} max={179} step={1} unit="°" {...bind("rotation")} />
        <Checkbox
          checked={lens.autoEccentricity}
          onChange={(autoEccentricity) => onChange({ autoEccentricity })}
        >
          Excentricité auto (selon R)
        </Checkbox>
        {!lens.autoEccentricity && (
          <Fields columns={4}>
            {QUADRANTS.map(({ label, ecc }) => (
              <NumberBox key={ecc} label={`e ${label}`} min={-2} max={3} step={0.02} {...bind(ecc)} />
            ))}
          </Fields>
        )}
      </Group>
      <Group title="Dégagements par quadrant">
        <Fields columns={4}>
          {QUADRANTS.map(({ label, deg }) => (
            <NumberBox key={deg} label={label} min={-500} max={500} step={2} {...bind(deg)} />
          ))}
        </Fields>
      </Group>
    </>
  );
}
