import { abacus_lookup, abacus_lookup_bounded, linear_interpolator } from "../engine/abacus";
import type { NodeValues } from "../engine/rule";
import { PARAM } from "../record/lens-record";
import { conic_sag, pValueOf, pValueThrough } from "./conic";
import { type FluoBuilder, type FluoMeridian, meridianSet, sphericalZones } from "./meridian";
import {
  BITO_OPTICAL_ZONE,
  DT_OPTICAL_ZONE,
  ECCENTRICITY_BY_BASE_CURVE,
  GRADED_OPTICAL_ZONE,
} from "./tables";
import { closeZones, type ZoneLayout } from "./zones";

const { baseCurve, steepBaseCurve, totalDiameter, backOpticalZoneDiameter } = PARAM;
const { peripheralRadiusEccentricity1: flatComplement, steepPeripheralRadiusEccentricity1: steepComplement } =
  PARAM;

/** The apical radius of the conic that takes over from a sphere of this radius at the given diameter. */
export const asphericRadius = (radius: number, eccentricity: number, diameter: number): number =>
  Math.sqrt(radius ** 2 - eccentricity ** 2 * (diameter / 2) ** 2);

export const asphericEdgeLift: FluoBuilder = {
  needs: [backOpticalZoneDiameter, PARAM.edgeClearance],
  build({ value }) {
    const r0 = value(baseCurve);
    const clearance = value(PARAM.edgeClearance);
    const opticalZone = r0 - 1 + value(backOpticalZoneDiameter);
    const width = (value(totalDiameter) - opticalZone) / 2 - 0.3;
    const eccentricity = abacus_lookup(ECCENTRICITY_BY_BASE_CURVE, r0) + (2 * clearance) / 100;
    return meridianSet([
      {
        r: [r0, asphericRadius(r0, eccentricity, opticalZone), 10 + clearance / 1000],
        excr: [0, eccentricity, 0],
        diam: [opticalZone, opticalZone + 2 * width, value(totalDiameter)],
        w: [-1, width, 0.3],
        tltr: [0, 0, 0],
      },
    ]);
  },
};

export const asphericThreeZones: FluoBuilder = {
  needs: [backOpticalZoneDiameter, PARAM.zoneDiameter1, flatComplement, PARAM.peripheralRadiusEccentricity2],
  build({ value }) {
    const r0 = value(baseCurve);
    const diameter = value(totalDiameter);
    const eccentricity = abacus_lookup(ECCENTRICITY_BY_BASE_CURVE, r0);
    const diam = [
      diameter - 3 + value(backOpticalZoneDiameter),
      diameter + value(PARAM.zoneDiameter1) - 1,
      diameter,
    ];
    const excr = [
      0,
      eccentricity + value(flatComplement),
      eccentricity + value(PARAM.peripheralRadiusEccentricity2),
    ];
    const r = [r0, asphericRadius(r0, excr[1], diam[0]), asphericRadius(r0 + 1.5, excr[2], diam[1])];
    return meridianSet([{ r, excr, diam }]);
  },
};

export const twoZonesPerMeridian: FluoBuilder = {
  needs: [backOpticalZoneDiameter, flatComplement, steepComplement],
  build({ value }) {
    const diameter = value(totalDiameter);
    const opticalZone = abacus_lookup(BITO_OPTICAL_ZONE, diameter) + value(backOpticalZoneDiameter);
    const meridian = (r0: number, complement: number) =>
      sphericalZones([r0, r0 + complement + 0.9], [opticalZone, diameter]);
    return meridianSet([
      meridian(value(baseCurve), value(flatComplement)),
      meridian(value(steepBaseCurve), value(steepComplement)),
    ]);
  },
};

export const twoZonesOneBaseCurve: FluoBuilder = {
  needs: twoZonesPerMeridian.needs,
  build({ value }) {
    const r0 = value(baseCurve);
    const diameter = value(totalDiameter);
    const opticalZone = abacus_lookup(DT_OPTICAL_ZONE, diameter) + value(backOpticalZoneDiameter);
    return meridianSet([
      sphericalZones([r0, r0 + 1.5 + value(flatComplement)], [opticalZone, diameter]),
      sphericalZones([r0, r0 + 1.1 + value(steepComplement)], [opticalZone, diameter]),
    ]);
  },
};

const DIAMETERS = [7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11];
const opticalZoneOffset = linear_interpolator(DIAMETERS, [-0.6, -1, -1.3, -1.4, -1.7, -2, -2.2, -2.4]);
const firstGap = linear_interpolator(DIAMETERS, [0.1, 0.1, 0.1, 0.1, 0.2, 0.2, 0.3, 0.3]);
const secondGap = linear_interpolator(DIAMETERS, [0.3, 0.3, 0.3, 0.3, 0.4, 0.5, 0.6, 0.7]);

const FLAT_RADII = [PARAM.peripheralRadius1, PARAM.peripheralRadius2, PARAM.peripheralRadius3];
const STEEP_RADII = [
  PARAM.steepPeripheralRadius1,
  PARAM.steepPeripheralRadius2,
  PARAM.steepPeripheralRadius3,
];

/** The radius of the outermost of four spherical zones. */
export function edgeRadius(r0: number): number {
  if (r0 < 7.35) return 10.5;
  return r0 > 8.19 ? 12.5 : 12;
}

export const fourSphericalZones = (toric: boolean): FluoBuilder => ({
  needs: [
    backOpticalZoneDiameter,
    ...FLAT_RADII,
    PARAM.zoneDiameter1,
    PARAM.zoneDiameter2,
    ...(toric ? STEEP_RADII : []),
  ],
  build({ value }) {
    const diameter = value(totalDiameter);
    const opticalZone = diameter + opticalZoneOffset(diameter) + value(backOpticalZoneDiameter);
    const diam = [
      opticalZone,
      opticalZone + 2 * firstGap(diameter) + value(PARAM.zoneDiameter1),
      opticalZone + 2 * secondGap(diameter) + value(PARAM.zoneDiameter2),
      diameter,
    ];
    const r0 = value(baseCurve);
    const [r1, r2, r3] = FLAT_RADII.map(value);
    const edge = edgeRadius(r0) + r3;
    const flat = sphericalZones([r0, r0 + 0.6 + r1, r0 + 1.2 + r2, edge], diam);
    if (!toric) return meridianSet([flat]);

    const r0s = value(steepBaseCurve);
    const [r1s, r2s, r3s] = STEEP_RADII.map(value);
    return meridianSet([
      flat,
      sphericalZones([r0s, r0s + 0.6 + r1s, r0s + 1.2 + r2s, edge + r3s - r3 + r0s - r0], diam),
    ]);
  },
});

function progressiveEdgeEccentricity(r0: number): number {
  if (r0 < 6.8 || r0 > 9.3) return 0;
  if (r0 <= 7.8) return 0.47 * r0 - 2.876;
  return r0 <= 8.5 ? 0.3 * r0 - 1.55 : 0.0875 * r0 + 0.25625;
}

/** One meridian of a TORVEK lens, from its base curve and its peripheral eccentricity complement. */
export function progressiveMeridian(r0: number, complement: number, diameter: number): FluoMeridian {
  const y = 3.65;
  const centralP = 1 - 0.75 ** 2;
  const r1 = r0 + 0.77 + ((r0 - 6.8) * 0.38) / 2.5;
  const x = ((r1 ** 2 * (r0 ** 2 + (1 - centralP) * y ** 2) ** (3 / 2)) / r0 ** 2) ** (1 / 3);
  const middle = (complement < 0 ? 2 * complement : complement) + (x ** 2 - r1 ** 2) / y ** 2;
  return {
    r: [r0, r1, r0],
    excr: [0.75, middle, progressiveEdgeEccentricity(r0) + complement / 3],
    diam: [7.3, 8.4, diameter],
  };
}

export const progressiveThreeZones = (toric: boolean): FluoBuilder => ({
  needs: toric ? [flatComplement, steepComplement] : [flatComplement],
  build({ value }) {
    const meridian = (radius: string, complement: string) =>
      progressiveMeridian(value(radius), value(complement), value(totalDiameter));
    const flat = meridian(baseCurve, flatComplement);
    return meridianSet(toric ? [flat, meridian(steepBaseCurve, steepComplement)] : [flat]);
  },
});

const edgeClearances = (toric: boolean) =>
  toric ? [PARAM.edgeClearanceAt0, PARAM.edgeClearanceAt90] : [PARAM.edgeClearance];

const gradedNeeds = (toric: boolean) => [
  PARAM.cornealEccentricity,
  PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd,
  backOpticalZoneDiameter,
  ...edgeClearances(toric),
];

const referenceEccentricity = ({ value }: NodeValues) => 0.5 + value(PARAM.cornealEccentricity);

/** The meridians of a graded design, but for their central zone. */
function gradedLayouts(values: NodeValues, toric: boolean): Omit<ZoneLayout, "tltCentre">[] {
  const { value } = values;
  const diameter = value(totalDiameter);
  const opticalZone =
    abacus_lookup_bounded(GRADED_OPTICAL_ZONE, diameter, 7, 8) + value(backOpticalZoneDiameter);
  const u = ((diameter - opticalZone) / 2 - 0.4) / 5;
  const edge = 120 + value(PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd);

  return edgeClearances(toric).map((clearance, index) => {
    const r0 = value(index === 0 ? baseCurve : steepBaseCurve);
    const e = value(clearance);
    return {
      r0,
      opticalZone,
      widths: [u, u, u / 2, u, u, u / 2, 0.4],
      tltr: [-1, 20, e / 3, e / 3, 20 + (2 * e) / 3, e, e, edge + (4 * e) / 3],
      cr: r0,
      pe: 1 - referenceEccentricity(values) ** 2,
    };
  });
}

/** NERIO Vantor: the central tear layer follows from the central zone's shape. */
export const gradedZones = (toric: boolean): FluoBuilder => ({
  needs: gradedNeeds(toric),
  build(values) {
    const layouts = gradedLayouts(values, toric);
    const eccentricity = values.value(PARAM.cornealEccentricity);
    const p0 = 1 - eccentricity ** 2;
    const { r0, pe, opticalZone } = layouts[0];
    const tltCentre = (conic_sag(r0, p0, opticalZone / 2) - conic_sag(r0, pe, opticalZone / 2)) * 1000;
    const meridians = layouts.map((layout) => closeZones({ ...layout, p0, tltCentre }));
    for (const meridian of meridians) meridian.excr[0] = eccentricity;
    return meridianSet(meridians, { tltCentre, hSagWithTLT: true, excRef: referenceEccentricity(values) });
  },
});

/** NERIO Zymora: the central zone is shaped to leave 10 µm of tears at the apex. */
export const gradedZonesFixedCentre = (toric: boolean): FluoBuilder => ({
  needs: gradedNeeds(toric),
  build(values) {
    const tltCentre = 10;
    const meridians = gradedLayouts(values, toric).map((layout) => {
      const y = layout.opticalZone / 2;
      const sag = conic_sag(layout.r0, pValueOf(referenceEccentricity(values)), y) + tltCentre / 1000;
      return closeZones({ ...layout, p0: pValueThrough(layout.r0, sag, y), tltCentre });
    });
    return meridianSet(meridians, { tltCentre, hSagWithTLT: !toric });
  },
});
