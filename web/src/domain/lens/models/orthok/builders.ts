import { pValueThrough } from "../../back-surface/conic";
import { type FluoBuilder, type FluoMeridianSet, meridianSet } from "../../back-surface/meridian";
import {
  APICAL_TEAR_LAYER,
  duruzuzodoZones,
  hyperopicTearLayer,
  hyperopicZones,
  myopicZones,
  type OrthoKMeridian,
} from "../../back-surface/orthok-zones";
import type { NodeValues } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { nodesOf, OPTICAL_COMPLEMENT, type Scope, scopesOf, TEAR_COMPLEMENTS } from "./nodes";

export type Geometry = (meridians: OrthoKMeridian[], values: NodeValues) => FluoMeridianSet;

const myopicSet = (meridians: OrthoKMeridian[], tltCentre: number) =>
  meridianSet(
    meridians.map((meridian) => myopicZones(meridian, tltCentre)),
    { tltCentre },
  );

/** Only the toric lens takes the fitter's central tear layer. */
export const myopicGeometry: Geometry = (meridians, { value }) =>
  myopicSet(
    meridians,
    APICAL_TEAR_LAYER + (meridians.length > 1 ? value(PARAM.centreTearLayerThickness) : 0),
  );

export const hyperopicGeometry: Geometry = (meridians) => {
  const tltCentre = hyperopicTearLayer(meridians[0]);
  return meridianSet(
    meridians.map((meridian) => hyperopicZones(meridian, tltCentre)),
    { tltCentre, asH: true },
  );
};

/** The addition can turn a low myopia into a hyperopic target. */
export const nearMyopicGeometry: Geometry = (meridians, values) =>
  meridians[0].target < 0 ? myopicSet(meridians, APICAL_TEAR_LAYER) : hyperopicGeometry(meridians, values);

export const duruzuzodoGeometry: Geometry = (meridians, { value }) =>
  meridianSet(
    meridians.map((meridian) => duruzuzodoZones(meridian, value(PARAM.complementaryReservoir1))),
    { tltCentre: APICAL_TEAR_LAYER },
  );

function readMeridian({ value }: NodeValues, scope: Scope): OrthoKMeridian {
  const nodes = nodesOf(scope);
  const cr = value(nodes.lensRadius);
  return {
    cr,
    pe: pValueThrough(cr, value(nodes.lensSag4), 4),
    target: value(nodes.target),
    opticalZone: value(nodes.baseDiameter) + value(OPTICAL_COMPLEMENT[scope]),
    diameter: value(PARAM.totalDiameter),
  };
}

export const orthoKBuilder = (geometry: Geometry, toric: boolean): FluoBuilder => ({
  needs: [
    PARAM.centreTearLayerThickness,
    PARAM.complementaryReservoir1,
    ...scopesOf(toric).flatMap((scope) => [
      nodesOf(scope).baseDiameter,
      nodesOf(scope).lensRadius,
      OPTICAL_COMPLEMENT[scope],
      ...Object.values(TEAR_COMPLEMENTS[scope === "steep" ? "steep" : "flat"]),
    ]),
  ],
  build: (values) =>
    geometry(
      scopesOf(toric).map((scope) => readMeridian(values, scope)),
      values,
    ),
});
