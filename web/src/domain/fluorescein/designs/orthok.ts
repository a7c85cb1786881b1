import {
  APICAL_TEAR_LAYER,
  conic_sag,
  eccentricityOf,
  lensRadius,
  lensSagAt4,
  lensSagAt5,
  pValueOf,
  pValueThrough,
  reservoirTearLayer,
} from "@/domain/lens";
import { roundHalfAway, toRadians } from "@/domain/numbers";
import { type BackSurface, bearingOnZoneEnds, twoMeridianSurface } from "../back-surface";
import { blend } from "../geometry";
import { profileFromTearLayer, type TearLayerDesign } from "../profile";
import type { OrthoKSettings, OrthoKSpec } from "../spec";

/** The cornea that a meridian of an ortho-K lens is cut for. */
interface ReferenceCornea {
  /** Cr. */
  radius: number;
  p: number;
  /** Ce. */
  eccentricity: number;
}

interface TargetedMeridian extends TearLayerDesign {
  /** The change of refraction aimed at, in dioptres. */
  target: number;
}

type Meridians = [flat: TargetedMeridian, steep: TargetedMeridian];

const EDGE_TLT = 90;
/** The optical zone of a lens made for myopia control, mm. */
const MYOPIA_CONTROL_ZONE = 5;

/** K and P name a standard four-curve lens: the reference is the conic it lands on at 4 and 5 mm. */
export function referenceCornea(K: number, P: number): ReferenceCornea {
  const at4 = lensSagAt4(K);
  const radius = lensRadius(at4, lensSagAt5(at4, P));
  const p = pValueThrough(radius, at4, 4);
  return { radius, p, eccentricity: eccentricityOf(p) };
}

/** What the two myopic designs share of their meridians. */
function myopicBases({ K, Kp, P, Pp, M, C, complOzoFlat, complOzoSteep }: OrthoKSettings) {
  const base = (k: number, p: number, m: number, complOzo: number) => {
    const reference = referenceCornea(k, p);
    const flattened = k + 0.2 * m + 0.2;
    return { reference, flattened, complOzo, target: (reference.radius + 0.19 - flattened) / 0.22 };
  };
  return [base(K, P, M, complOzoFlat), base(Kp, Pp, M + C, complOzoSteep)];
}

/** The optical zone of each meridian of a myopic lens made without myopia control, before its complement, mm. */
const standardOpticalZones = (settings: OrthoKSettings): [flat: number, steep: number] => {
  const [flat, steep] = myopicBases(settings).map(({ target }) => roundHalfAway(0.12 * target + 6.6, 1));
  return [flat, steep];
};

/**
 * What a myopic lens made for myopia control carries in each meridian's optical-zone complement: the 5 mm zone
 * less the zone it would have without, mm.
 */
export const myopiaControlComplements = (settings: OrthoKSettings): [flat: number, steep: number] => {
  const [flat, steep] = standardOpticalZones(settings).map((zone) =>
    roundHalfAway(MYOPIA_CONTROL_ZONE - zone, 2),
  );
  return [flat, steep];
};

function myopic(settings: OrthoKSettings): Meridians {
  const bases = myopicBases(settings);
  const standard = standardOpticalZones(settings);
  const ozo = bases.map(
    ({ complOzo }, i) => (settings.myopiaControl ? MYOPIA_CONTROL_ZONE : standard[i]) + complOzo,
  );
  const meanOzo = blend(ozo[0], ozo[1], 0, toRadians(90 - settings.axisDeg));
  const alignment = ((settings.diameter - meanOzo) / 2 - 1.34) / 2;
  const meridian = (i: number): TargetedMeridian => ({
    target: bases[i].target,
    reference: bases[i].reference,
    opticalZone: { radius: bases[i].flattened, diameter: ozo[i] },
    tltCentre: APICAL_TEAR_LAYER,
    zones: [
      [0.7, 0],
      [0.12, 0],
      [alignment, 30],
      [alignment, 0],
      [0.12, 0],
      [0.4, EDGE_TLT],
      [0, settings.complTltR5],
    ],
  });
  return [meridian(0), meridian(1)];
}

function duruzuzodo(settings: OrthoKSettings): Meridians {
  const [flat, steep] = myopicBases(settings).map(({ reference, complOzo, target }): TargetedMeridian => {
    const ozo = 3 + complOzo;
    const alignment = ((settings.diameter - ozo) / 2 - 2.4) / 2;
    const { radius: cr, p: pe } = reference;
    const reservoir = reservoirTearLayer({ cr, pe, target, opticalZone: ozo, diameter: settings.diameter });
    return {
      target,
      reference,
      opticalZone: { radius: cr - 0.2 * target, diameter: ozo },
      tltCentre: APICAL_TEAR_LAYER,
      zones: [
        [1, reservoir],
        [0.7, 0],
        [0.15, 0],
        [alignment, 30],
        [alignment, 0],
        [0.15, 0],
        [0.4, EDGE_TLT + settings.complTltR5],
      ],
    };
  });
  return [flat, steep];
}

function hyperopicBase(K: number, P: number, H: number, near: boolean) {
  const exact = referenceCornea(K, P);
  const reference = {
    radius: roundHalfAway(exact.radius, 2),
    p: pValueOf(roundHalfAway(exact.eccentricity, 2)),
  };
  const target = roundHalfAway((reference.radius - (K - 0.2 * H - 0.2) - 0.2) / 0.2, near ? 2 : 1);
  return { reference, target, r0: reference.radius - 0.2 * target - (target < 0 ? -0.2 : 0.2) };
}

function hyperopic(settings: OrthoKSettings, near: boolean): Meridians {
  const { K, Kp, P, Pp, H, C, diameter, complOzoFlat, complOzoSteep, complTltR5 } = settings;
  const flat = hyperopicBase(K, P, H, near);
  const steep = hyperopicBase(Kp, Pp, H - C, near);
  const flatOzo = 6 + complOzoFlat;
  const steepOzo = (steep.target < 0 ? 7.4 : 6) + complOzoSteep;
  const vault =
    conic_sag(flat.r0, 1, flatOzo / 3) - conic_sag(flat.reference.radius, flat.reference.p, flatOzo / 3);
  const tltCentre = flat.target < 0 ? APICAL_TEAR_LAYER : vault * 1000;

  const meridian = ({ reference, target, r0 }: typeof flat, ozo: number): TargetedMeridian => {
    const landing = conic_sag(reference.radius, reference.p, ozo / 2) + tltCentre / 1000;
    const periphery = (diameter - ozo) / 2;
    const edge = periphery / (near ? 5 : 6);
    const width = (periphery - edge) / 5;
    return {
      target,
      reference,
      opticalZone: { radius: r0, p: pValueThrough(r0, landing, ozo / 2), diameter: ozo },
      tltCentre,
      zones: [
        [width, tltCentre],
        [width, 0],
        [width / 2, 0],
        [width, 22],
        [width, 0],
        [width / 2, 0],
        [edge, EDGE_TLT + complTltR5],
      ],
    };
  };
  return [meridian(flat, flatOzo), meridian(steep, steepOzo)];
}

/** The flat and steep meridians of an ortho-K lens, as the tear layer they are meant to hold. */
export function orthoKMeridians({ kind, variant, add, p }: OrthoKSpec): Meridians {
  if (variant === "duruzuzodo") return duruzuzodo(p);
  if (variant !== "near") return kind === "vmxm" ? myopic(p) : hyperopic(p, false);
  if (kind === "vmxh") return hyperopic({ ...p, H: p.H + add / 2 + 0.5 }, true);
  // The addition leaves the eye a little myopic, which may turn the correction around.
  const M = p.M - add / 2;
  return M > 0 ? myopic({ ...p, M, myopiaControl: true }) : hyperopic({ ...p, H: -M }, true);
}

export function orthoKSurface(spec: OrthoKSpec): BackSurface {
  const [flat, steep] = orthoKMeridians(spec);
  return bearingOnZoneEnds(
    twoMeridianSurface(spec.p, profileFromTearLayer(flat), profileFromTearLayer(steep), flat.tltCentre),
  );
}
