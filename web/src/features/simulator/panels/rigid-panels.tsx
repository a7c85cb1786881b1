import type { ComponentType } from "react";
import {
  type ConicCornea,
  FOUR_CURVE_DIAMETERS,
  nerioDsBaseCurve,
  type RigidFamily,
  type RigidField,
  type RigidSettings,
  type RigidSpec,
  rigidFieldRange,
  solanceBaseCurve,
  TORVEK_DIAMETERS,
  toricVantorBaseCurve,
  torvekBaseCurve,
  toTwentieth,
  VANTOR_DIAMETERS,
  vantorBaseCurve,
} from "@/domain/fluorescein";
import { formatNumber } from "@/domain/numbers";
import { Slider } from "@/ui/Slider";
import { binder, DiameterSelect, Fields, Group, NumberBox, Suggestion } from "./controls";

interface RigidPanelProps {
  spec: RigidSpec;
  cornea: ConicCornea;
  onChange: (change: Partial<RigidSettings>) => void;
}

const BASE_CURVE = { min: 7.2, max: 8.6, step: 0.05 };
const TORVEK_BASE_CURVE = { min: 7, max: 8.4, step: 0.05 };
const ASPHERIC_BASE_CURVE = { min: 6.4, max: 9.8, step: 0.05 };
const ASPHERIC_DIAMETER = { min: 8.6, max: 11.5, step: 0.1 };
const AXIS = { min: 0, max: 180, step: 5, unit: "°" };
const LENGTH_COMPLEMENT = { min: -1, max: 1, step: 0.05, signed: true };
const CLEARANCE_COMPLEMENT = { min: -100, max: 100, step: 5, signed: true, unit: " µm" };

const COMPLEMENTS = "Compléments Tavrelis";

/** The aspheric base curves' own range, within what the lens's model is made in (6.4 to 9.8 is wider). */
const asphericBaseCurve = (spec: RigidSpec, field: RigidField) => ({
  ...ASPHERIC_BASE_CURVE,
  ...rigidFieldRange(spec, field, ASPHERIC_BASE_CURVE),
});

const recommended = (r0: number, rule: string) => `r0 recommandé : ${formatNumber(r0)} (${rule})`;
const bothRadii = (r0: number, r0s: number) => `r0 ${formatNumber(r0)} / r'0 ${formatNumber(r0s)}`;

function GradedComplements({ spec: { kind, p }, onChange }: RigidPanelProps) {
  const bind = binder(p, onChange);
  return (
    <Group title={COMPLEMENTS}>
      <Slider label="Compl Øzo back" {...LENGTH_COMPLEMENT} {...bind("complOzoBack")} />
      {kind === "neriovantor" ? (
        <Slider label="Compl dégagement" {...CLEARANCE_COMPLEMENT} {...bind("complDeg")} />
      ) : (
        <>
          <Slider label="Compl dég 0°" {...CLEARANCE_COMPLEMENT} {...bind("complDeg0")} />
          <Slider label="Compl dég 90°" {...CLEARANCE_COMPLEMENT} {...bind("complDeg90")} />
        </>
      )}
      <Slider label="Compl TLT r5 (bord)" {...CLEARANCE_COMPLEMENT} {...bind("complTltR5")} />
      <Slider label="Compl exc cornée" {...LENGTH_COMPLEMENT} step={0.1} {...bind("complExcCornee")} />
    </Group>
  );
}

function VantorPanel(props: RigidPanelProps) {
  const { spec, cornea, onChange } = props;
  const bind = binder(spec.p, onChange);
  const r0 = vantorBaseCurve(cornea.kFlat);
  return (
    <>
      <Group title="Lentille">
        <DiameterSelect choices={VANTOR_DIAMETERS} {...bind("diameter")} />
        <Slider label="r0" {...BASE_CURVE} {...bind("r0")} />
        <Suggestion onClick={() => onChange({ r0 })}>{recommended(r0, "Kf − 0,10")}</Suggestion>
      </Group>
      <GradedComplements {...props} />
    </>
  );
}

/** "Lentille…", followed by the face that is toric when one is. */
function toricTitle(base: string, { toric, variant }: RigidSpec): string {
  if (toric) return `${base} torique interne`;
  return variant === "te" ? `${base} torique externe` : base;
}

function ToricVantorPanel(props: RigidPanelProps) {
  const { spec, cornea, onChange } = props;
  const bind = binder(spec.p, onChange);
  const r0 = toricVantorBaseCurve(cornea.kFlat, spec.p.diameter);
  const r0s = toricVantorBaseCurve(cornea.kSteep, spec.p.diameter);
  return (
    <>
      <Group title={toricTitle("Lentille", spec)}>
        <DiameterSelect choices={VANTOR_DIAMETERS} {...bind("diameter")} />
        <Slider label={spec.toric ? "r0 (plat)" : "r0"} {...BASE_CURVE} {...bind("r0")} />
        {spec.toric && <Slider label="r'0 (serré)" {...BASE_CURVE} {...bind("r0s")} />}
        <Slider label="Axe (méridien plat)" {...AXIS} max={175} {...bind("axisDeg")} />
        {spec.toric ? (
          <Suggestion onClick={() => onChange({ r0, r0s, axisDeg: cornea.axisFlat })}>
            Recommandés : {bothRadii(r0, r0s)}
          </Suggestion>
        ) : (
          <Suggestion onClick={() => onChange({ r0, r0s: r0 })}>
            {recommended(r0, "Kf + ajust. ØT")}
          </Suggestion>
        )}
      </Group>
      <GradedComplements {...props} />
    </>
  );
}

const FOUR_CURVE_COMPLEMENTS = [
  ["complOzoBack", "Compl Øzo back"],
  ["complR1", "Compl r1"],
  ["complR2", "Compl r2"],
  ["complR3", "Compl r3"],
  ["complO1", "Compl Ø1"],
  ["complO2", "Compl Ø2"],
] as const;

function FourCurvePanel({ spec: { p, toric, nerio }, cornea, onChange }: RigidPanelProps) {
  const bind = binder(p, onChange);
  const r0 = (nerio ? nerioDsBaseCurve : solanceBaseCurve)((cornea.kFlat + cornea.kSteep) / 2, p.diameter);
  const sphericalTitle = nerio ? "Lentille unifocale" : "Lentille multifocale";
  return (
    <>
      <Group title={toric ? "Lentille torique interne" : sphericalTitle}>
        <DiameterSelect choices={FOUR_CURVE_DIAMETERS} {...bind("diameter")} />
        <Slider label={toric ? "r0 (plat)" : "r0"} {...BASE_CURVE} {...bind("r0")} />
        {toric && <Slider label="r'0 (serré)" {...BASE_CURVE} {...bind("r0s")} />}
        {toric && <Slider label="Axe (°)" {...AXIS} {...bind("axisDeg")} />}
        <Suggestion onClick={() => onChange({ r0 })}>{recommended(r0, "Km + ajust. ØT")}</Suggestion>
      </Group>
      <Group title={COMPLEMENTS}>
        {FOUR_CURVE_COMPLEMENTS.map(([key, label]) => (
          <Slider key={key} label={label} {...LENGTH_COMPLEMENT} {...bind(key)} />
        ))}
      </Group>
    </>
  );
}

function TorvekPanel({ spec, cornea: { kFlat, kSteep, axisFlat }, onChange }: RigidPanelProps) {
  const bind = binder(spec.p, onChange);
  const r0 = torvekBaseCurve(kFlat, kSteep);
  const aligned = { r0: toTwentieth(kFlat), r0s: toTwentieth(kSteep), axisDeg: axisFlat };
  return (
    <>
      <Group title={toricTitle("Lentille asphérique", spec)}>
        <DiameterSelect choices={TORVEK_DIAMETERS} {...bind("diameter")} />
        {spec.toric ? (
          <>
            <Slider label="r0 (plat)" {...TORVEK_BASE_CURVE} {...bind("r0")} />
            <Slider label="r'0 (serré)" {...TORVEK_BASE_CURVE} {...bind("r0s")} />
            <Slider label="Axe (°)" {...AXIS} {...bind("axisDeg")} />
            <Suggestion onClick={() => onChange(aligned)}>
              suggéré : {bothRadii(aligned.r0, aligned.r0s)} @ {formatNumber(axisFlat, 0)}°
            </Suggestion>
          </>
        ) : (
          <>
            <Slider label="r0" {...TORVEK_BASE_CURVE} {...bind("r0", "r0s")} />
            <Suggestion onClick={() => onChange({ r0, r0s: r0 })}>
              {recommended(r0, "Km, −0,10 si toricité < 0,30")}
            </Suggestion>
          </>
        )}
      </Group>
      <Group title={COMPLEMENTS}>
        <Slider
          label="Compl exc r1"
          min={-0.4}
          max={0.5}
          step={0.05}
          signed
          {...bind("complExcR1", "complExcR1s")}
        />
      </Group>
    </>
  );
}

function NerioAsPanel({ spec, onChange }: RigidPanelProps) {
  const { p, toric } = spec;
  const bind = binder(p, onChange);
  return (
    <Group title="Lentille NERIO AS">
      <Fields>
        <NumberBox label="ØT" {...ASPHERIC_DIAMETER} {...bind("diameter")} />
      </Fields>
      <Slider label="r0 (plat)" {...asphericBaseCurve(spec, "r0")} {...bind("r0")} />
      {toric && <Slider label="r'0 (serré)" {...asphericBaseCurve(spec, "r0s")} {...bind("r0s")} />}
      {toric && <Slider label="Axe (°)" {...AXIS} {...bind("axisDeg")} />}
    </Group>
  );
}

function SolanceAsPanel({ spec, onChange }: RigidPanelProps) {
  const { p, toric } = spec;
  const bind = binder(p, onChange);
  return (
    <Group title={toric ? "Progressive asphérique" : "Progressive asphérique TE"}>
      <Fields>
        <NumberBox label="ØT" {...ASPHERIC_DIAMETER} {...bind("diameter")} />
      </Fields>
      <Slider label="r0" {...asphericBaseCurve(spec, "r0")} {...(toric ? bind("r0") : bind("r0", "r0s"))} />
      {toric && <Slider label="r'0 (serré)" {...asphericBaseCurve(spec, "r0s")} {...bind("r0s")} />}
      {toric && p.r0s !== p.r0 && <Slider label="Axe (°)" {...AXIS} {...bind("axisDeg")} />}
      <Slider label="Dégagement" min={0} max={60} step={5} {...bind("complDeg")} />
    </Group>
  );
}

export const RIGID_PANELS: Record<RigidFamily, ComponentType<RigidPanelProps>> = {
  vantor: VantorPanel,
  toricVantor: ToricVantorPanel,
  fourCurve: FourCurvePanel,
  torvek: TorvekPanel,
  nerioAs: NerioAsPanel,
  solanceAs: SolanceAsPanel,
};
