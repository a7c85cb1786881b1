import { conic_sag, pValueThrough } from "@/domain/lens";
import { type BackSurface, bearingOnZoneEnds, twoMeridianSurface } from "../back-surface";
import { profileFromTearLayer, type TearLayerDesign } from "../profile";
import type { RigidSpec } from "../spec";
import { nearest, tableOf } from "../tables";

const OPTICAL_ZONES = tableOf(
  [9, 9.2, 9.4, 9.6, 9.8, 10, 10.2, 10.4, 10.6, 10.8, 11],
  [7, 7, 7, 7, 7.4, 7.5, 7.6, 7.7, 7.8, 8, 8],
);
const EDGE_WIDTH = 0.4;
const ZYMORA_APICAL_TLT = 10;

function gradedMeridian({ kind, p }: RigidSpec, r0: number, clearance: number): TearLayerDesign {
  const ozo = nearest(OPTICAL_ZONES, p.diameter) + p.complOzoBack;
  const reference = { radius: r0, p: 1 - (0.5 + p.complExcCornee) ** 2 };
  const landing = conic_sag(r0, reference.p, ozo / 2);
  // A Zymora fixes the apical clearance and shapes its optical zone to it; a Vantor keeps a sphere.
  const centre =
    kind === "neriozym"
      ? { tlt: ZYMORA_APICAL_TLT, p: pValueThrough(r0, landing + ZYMORA_APICAL_TLT / 1000, ozo / 2) }
      : { tlt: (conic_sag(r0, 1, ozo / 2) - landing) * 1000, p: 1 };
  const width = ((p.diameter - ozo) / 2 - EDGE_WIDTH) / 5;
  const third = clearance / 3;
  return {
    opticalZone: { radius: r0, p: centre.p, diameter: ozo },
    reference,
    tltCentre: centre.tlt,
    zones: [
      [width, 20],
      [width, third],
      [width / 2, third],
      [width, 20 + 2 * third],
      [width, clearance],
      [width / 2, clearance],
      [EDGE_WIDTH, 120 + p.complTltR5 + 4 * third],
    ],
  };
}

/** NERIO Vantor and NERIO Zymora: seven narrow zones grade the clearance up to the edge. */
export function gradedSurface(spec: RigidSpec, r0s: number): BackSurface {
  const { r0, complDeg, complDeg0, complDeg90 } = spec.p;
  const oneMeridian = spec.kind === "neriovantor";
  const flat = gradedMeridian(spec, r0, oneMeridian ? complDeg : complDeg0);
  const steep = oneMeridian ? flat : gradedMeridian(spec, r0s, complDeg90);
  return bearingOnZoneEnds(
    twoMeridianSurface(spec.p, profileFromTearLayer(flat), profileFromTearLayer(steep), flat.tltCentre),
  );
}
