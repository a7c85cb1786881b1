import {
  type Adjustments,
  adjustKeratometry,
  adjustOrthoK,
  type Chip,
  type ConicCornea,
  isOrthoK,
  type KeraSurface,
  numberChip,
  type OrthoKSpec,
  orthoKMeridians,
  type Profile,
  type RigidSpec,
  referenceCornea,
  type SimulationSpec,
  solanceAsEccentricity,
  type TltMap,
} from "@/domain/fluorescein";
import { progressiveMeridian } from "@/domain/lens";
import { formatNumber, isFiniteNumber } from "@/domain/numbers";

interface Readouts {
  title: string;
  values: Chip[];
  radii: Chip[];
}

const measure = (label: string, value: number, decimals: number, unit: string): Chip => ({
  label,
  value: isFiniteNumber(value) ? `${formatNumber(value, decimals)} ${unit}` : "—",
});

const microns = (label: string, value: number) => measure(label, value, 0, "µm");
const millimetres = (label: string, value: number) => measure(label, value, 2, "mm");

const pair = (label: string, first: number, second: number): Chip => ({
  label,
  value: [first, second].map((value) => (isFiniteNumber(value) ? formatNumber(value) : "—")).join(" / "),
});

function radius(label: string, value: number, decimals = 2): Chip {
  if (isFiniteNumber(value)) return numberChip(label, value, decimals);
  return { label, value: Number.isNaN(value) ? "—" : "∞" };
}

const peripheralRadii = ({ curves }: Profile, suffix = "", decimals = 2) =>
  curves.slice(1).map((curve, i) => radius(`r${i + 1}${suffix}`, curve.radius, decimals));

const settling = ({ edgeTlt, enfoncement }: TltMap) => [
  microns("Bord (moy.)", edgeTlt),
  microns("Enfoncement", enfoncement * 1000),
];

type Geometry = [values: Chip[], ...radii: Chip[][]];

function orthoKGeometry(spec: OrthoKSpec, { lens }: TltMap): Geometry {
  const [flat, steep] = orthoKMeridians(spec);
  const baseCurves =
    spec.p.C > 0
      ? [millimetres("r0 plat", flat.opticalZone.radius), millimetres("r0 serré", steep.opticalZone.radius)]
      : [millimetres("r0", flat.opticalZone.radius)];
  return [
    [
      ...baseCurves,
      measure("Target", flat.target, spec.kind === "vmxh" ? 1 : 2, "D"),
      millimetres("Øzo", lens.opticalZone),
      microns("TLT apical", lens.tltCentre),
    ],
    peripheralRadii(lens.flat).slice(0, 6),
  ];
}

function rigidGeometry({ kind, variant, toric, p }: RigidSpec, { lens }: TltMap): Geometry {
  const [centre, first, second] = lens.flat.curves;
  const opticalZone = millimetres("Øzo", centre.diameter);
  const firstLimits = pair("Øzo / Ø1", centre.diameter, first.diameter);
  switch (kind) {
    case "neriovantor":
    case "neriovantor-tor":
    case "neriozym": {
      const steep = variant === "ti" ? [peripheralRadii(lens.steep, "s")] : [];
      return [[microns("TLT centre", lens.tltCentre), opticalZone], peripheralRadii(lens.flat), ...steep];
    }
    case "nerioas":
      return [[opticalZone], peripheralRadii(lens.flat, "", 3)];
    case "solanceas":
      return [
        [firstLimits, numberChip("exc r1", solanceAsEccentricity(p.r0, p), 3)],
        peripheralRadii(lens.flat),
      ];
    case "solanceds":
    case "solanceti":
      return [[opticalZone, pair("Ø1 / Ø2", first.diameter, second.diameter)], peripheralRadii(lens.flat)];
    case "torvek": {
      const flat = progressiveMeridian(p.r0, p.complExcR1, p.diameter);
      const steep = progressiveMeridian(p.r0s, p.complExcR1s, p.diameter);
      return [
        [firstLimits, numberChip("exc r0", flat.excr[0])],
        [
          radius("r1", flat.r[1], 3),
          numberChip("exc r1", flat.excr[1], 3),
          radius("r2", flat.r[2]),
          numberChip("exc r2", flat.excr[2], 3),
        ],
        ...(toric ? [[radius("r1s", steep.r[1], 3), numberChip("exc r1s", steep.excr[1], 3)]] : []),
      ];
    }
  }
}

export function lensReadouts(spec: SimulationSpec, map: TltMap): Readouts {
  const [values, ...radii] = isOrthoK(spec) ? orthoKGeometry(spec, map) : rigidGeometry(spec, map);
  return { title: "Géométrie calculée", values: [...values, ...settling(map)], radii: radii.flat() };
}

export const keraReadouts = ({ flat }: KeraSurface, map: TltMap): Readouts => ({
  title: "Géométrie calculée (méridien plat)",
  values: [microns("TLT fin Øzo", flat.tltFinZo), ...settling(map)],
  radii: flat.curves.map((curve, i) => radius(`R${i}`, curve.radius)),
});

/** The reference cornea once the corrections are applied. */
export function correctedReference(
  spec: SimulationSpec | null,
  cornea: ConicCornea,
  adjustments: Adjustments,
): Chip[] {
  if (spec && isOrthoK(spec)) {
    // K and P alone make the reference cornea, whatever the eye's sphere does to the power.
    const { K, P, Kp, Pp } = adjustOrthoK(spec, adjustments, null).p;
    const [flat, steep] = [referenceCornea(K, P), referenceCornea(Kp, Pp)];
    return [
      pair("Cr / Ce (plat)", flat.radius, flat.eccentricity),
      pair("Crs / Ces (serré)", steep.radius, steep.eccentricity),
    ];
  }
  const { kFlat, kSteep, excFlat, excSteep } = adjustKeratometry(cornea, adjustments);
  return [pair("Kf / Ks corrigés", kFlat, kSteep), pair("exc f / s corrigés", excFlat, excSteep)];
}
