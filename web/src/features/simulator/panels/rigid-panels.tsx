import type { ComponentType } from "react";
import {
  type ConicCornea,
  nerioDsBaseCurve,
  type Range,
  type RigidFamily,
  type RigidSetting,
  type RigidSettings,
  type RigidSpec,
  type SimulationSpec,
  solanceBaseCurve,
  toricVantorBaseCurve,
  torvekBaseCurve,
  toTwentieth,
  trialDiameters,
  trialRanges,
  vantorBaseCurve,
  withinControls,
} from "@/domain/fluorescein";
import { formatNumber } from "@/domain/numbers";
import { Slider } from "@/ui/Slider";
import { binder, DiameterSelect, Fields, Group, Hint, NumberBox, Suggestion } from "./controls";

interface RigidPanelProps {
  spec: RigidSpec;
  /** The lens opened from the file or computed for the eye, whose values its model's controls reach. */
  opened: SimulationSpec | null;
  cornea: ConicCornea;
  onChange: (change: Partial<RigidSettings>) => void;
}

const COMPLEMENTS = "Compléments Tavrelis";

/**
 * `control(key, …followers)` gives a slider or a box its setting and its range, within what the lens's model is
 * made in or reaching the opened lens's value, and lets it set the followers too.
 */
function controlsOf({ spec, opened, onChange }: Pick<RigidPanelProps, "spec" | "opened" | "onChange">) {
  const bind = binder(spec.p, onChange);
  const ranges = trialRanges(spec, opened);
  return (key: RigidSetting, ...followers: RigidSetting[]) => ({
    ...(ranges[key] as Range),
    ...bind(key, ...followers),
  });
}

/** The diameters the lens's model is made in, as a list. */
const Diameters = ({ spec, onChange }: Pick<RigidPanelProps, "spec" | "onChange">) => (
  <DiameterSelect choices={trialDiameters(spec) ?? []} {...binder(spec.p, onChange)("diameter")} />
);

const recommended = (r0: number, rule: string) => `r0 recommandé : ${formatNumber(r0)} (${rule})`;
const bothRadii = (r0: number, r0s: number) => `r0 ${formatNumber(r0)} / r'0 ${formatNumber(r0s)}`;

function GradedComplements(props: RigidPanelProps) {
  const control = controlsOf(props);
  return (
    <Group title={COMPLEMENTS}>
      <Slider label="Compl Øzo back" signed {...control("complOzoBack")} />
      {props.spec.kind === "neriovantor" ? (
        <Slider label="Compl dégagement" signed unit=" µm" {...control("complDeg")} />
      ) : (
        <>
          <Slider label="Compl dég 0°" signed unit=" µm" {...control("complDeg0")} />
          <Slider label="Compl dég 90°" signed unit=" µm" {...control("complDeg90")} />
        </>
      )}
      <Slider label="Compl TLT r5 (bord)" signed unit=" µm" {...control("complTltR5")} />
      <Slider label="Compl exc cornée" signed {...control("complExcCornee")} />
    </Group>
  );
}

function VantorPanel(props: RigidPanelProps) {
  const { cornea, onChange } = props;
  const control = controlsOf(props);
  const r0 = vantorBaseCurve(cornea.kFlat);
  return (
    <>
      <Group title="Lentille">
        <Diameters {...props} />
        <Slider label="r0" {...control("r0")} />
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
  const control = controlsOf(props);
  const r0 = toricVantorBaseCurve(cornea.kFlat, spec.p.diameter);
  const r0s = toricVantorBaseCurve(cornea.kSteep, spec.p.diameter);
  return (
    <>
      <Group title={toricTitle("Lentille", spec)}>
        <Diameters {...props} />
        <Slider label={spec.toric ? "r0 (plat)" : "r0"} {...control("r0")} />
        {spec.toric && <Slider label="r'0 (serré)" {...control("r0s")} />}
        <Slider label="Axe (méridien plat)" unit="°" {...control("axisDeg")} />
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

function FourCurvePanel(props: RigidPanelProps) {
  const {
    spec: { p, toric, nerio },
    cornea,
    onChange,
  } = props;
  const control = controlsOf(props);
  const r0 = (nerio ? nerioDsBaseCurve : solanceBaseCurve)((cornea.kFlat + cornea.kSteep) / 2, p.diameter);
  const sphericalTitle = nerio ? "Lentille unifocale" : "Lentille multifocale";
  return (
    <>
      <Group title={toric ? "Lentille torique interne" : sphericalTitle}>
        <Diameters {...props} />
        <Slider label={toric ? "r0 (plat)" : "r0"} {...control("r0")} />
        {toric && <Slider label="r'0 (serré)" {...control("r0s")} />}
        {toric && <Slider label="Axe (°)" unit="°" {...control("axisDeg")} />}
        <Suggestion onClick={() => onChange({ r0 })}>{recommended(r0, "Km + ajust. ØT")}</Suggestion>
      </Group>
      <Group title={COMPLEMENTS}>
        {FOUR_CURVE_COMPLEMENTS.map(([key, label]) => (
          <Slider key={key} label={label} signed {...control(key)} />
        ))}
      </Group>
    </>
  );
}

function TorvekPanel(props: RigidPanelProps) {
  const {
    spec,
    cornea: { kFlat, kSteep, axisFlat },
    onChange,
  } = props;
  const control = controlsOf(props);
  const r0 = torvekBaseCurve(kFlat, kSteep);
  // Aligned on a cornea steeper or flatter than the lens is made, each radius is the nearest it takes.
  const suggested = withinControls({
    ...spec,
    p: { ...spec.p, r0: toTwentieth(kFlat), r0s: toTwentieth(kSteep), axisDeg: axisFlat },
  });
  const { r0: flat, r0s: steep } = suggested.spec.p as RigidSettings;
  const aligned = { r0: flat, r0s: steep, axisDeg: axisFlat };
  return (
    <>
      <Group title={toricTitle("Lentille asphérique", spec)}>
        <Diameters {...props} />
        {spec.toric ? (
          <>
            <Slider label="r0 (plat)" {...control("r0")} />
            <Slider label="r'0 (serré)" {...control("r0s")} />
            <Slider label="Axe (°)" unit="°" {...control("axisDeg")} />
            <Suggestion onClick={() => onChange(aligned)}>
              suggéré : {bothRadii(aligned.r0, aligned.r0s)} @ {formatNumber(axisFlat, 0)}°
            </Suggestion>
            {suggested.moved.length > 0 && <Hint>{suggested.moved.join(" ; ")}.</Hint>}
          </>
        ) : (
          <>
            <Slider label="r0" {...control("r0", "r0s")} />
            <Suggestion onClick={() => onChange({ r0, r0s: r0 })}>
              {recommended(r0, "Km, −0,10 si toricité < 0,30")}
            </Suggestion>
          </>
        )}
      </Group>
      <Group title={COMPLEMENTS}>
        <Slider label="Compl exc r1" signed {...control("complExcR1", "complExcR1s")} />
      </Group>
    </>
  );
}

function NerioAsPanel(props: RigidPanelProps) {
  const { toric } = props.spec;
  const control = controlsOf(props);
  return (
    <Group title="Lentille NERIO AS">
      <Fields>
        <NumberBox label="ØT" {...control("diameter")} />
      </Fields>
      <Slider label="r0 (plat)" {...control("r0")} />
      {toric && <Slider label="r'0 (serré)" {...control("r0s")} />}
      {toric && <Slider label="Axe (°)" unit="°" {...control("axisDeg")} />}
    </Group>
  );
}

function SolanceAsPanel(props: RigidPanelProps) {
  const { p, toric } = props.spec;
  const control = controlsOf(props);
  return (
    <Group title={toric ? "Progressive asphérique" : "Progressive asphérique TE"}>
      <Fields>
        <NumberBox label="ØT" {...control("diameter")} />
      </Fields>
      <Slider label="r0" {...(toric ? control("r0") : control("r0", "r0s"))} />
      {toric && <Slider label="r'0 (serré)" {...control("r0s")} />}
      {toric && p.r0s !== p.r0 && <Slider label="Axe (°)" unit="°" {...control("axisDeg")} />}
      <Slider label="Dégagement" {...control("complDeg")} />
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
