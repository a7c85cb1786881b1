import { formatNumber } from "@/domain/numbers";
import { joinPresent } from "@/domain/text";
import { diameterText, NO_VALUE, type ReadingRow, signedDioptres, ZONE_EDGE_DETAIL } from "./comparison";
import type { CurvatureMode } from "./modes";
import type { Decentration, OrthokAnalysis, ZoneQuality } from "./orthok-analysis";
import type { Disc } from "./points";

const QUALITIES: Record<ZoneQuality, string> = {
  redIsland: "Îlot central rouge",
  underCorrection: "Zone de sous-correction centrale",
  blueIsland: "Îlot central bleu",
  small: "Zone centrale petite",
  correct: "Zone centrale correcte",
};

const VERDICTS = { under: " : sous-correction", ok: "", over: " : sur-correction" };
const RING_SHAPES = { uniform: "Uniforme", weaker: "Moins marqué", incomplete: "Incomplet" };

const isHyperopia = ({ family }: OrthokAnalysis) => family === "vmxh";

/** An analysis as the control visit and its summaries show it. Empty when no zone was found. */
export function orthokRows(analysis: OrthokAnalysis): ReadingRow[] {
  const { zone, zoneQuality, decentration, island } = analysis;
  if (!zone || !zoneQuality || !decentration) return [];
  return [
    {
      label: "Qualité de la zone de traitement",
      value:
        isHyperopia(analysis) && zoneQuality === "blueIsland" ? "Îlot bleu central" : QUALITIES[zoneQuality],
      alert: zoneQuality !== "correct",
      detail: joinPresent([centreText(analysis), island && `îlot ${diameterText(island)}`]),
    },
    effectRow(analysis),
    { label: "Zone de traitement", value: diameterText(zone), alert: false, detail: ZONE_EDGE_DETAIL },
    opticalZoneRow(analysis),
    centringRow(decentration),
    ringRow(analysis),
  ];
}

/** Why the zone has the quality it has. */
export function centreText(analysis: OrthokAnalysis): string {
  const { island, zoneQuality, opticalSmallerThanPupil } = analysis;
  if (zoneQuality === "small") {
    return opticalSmallerThanPupil
      ? "zone optique plus petite que la pupille"
      : "zone de traitement de moins de 4 mm";
  }
  if (!island) return "pas d'îlot central";
  const change = `${island.kind === "under" ? "moins" : "plus"} ${isHyperopia(analysis) ? "cambré" : "aplati"}`;
  return `centre ${formatNumber(island.amplitude)} D ${change} que la zone autour`;
}

function effectRow(analysis: OrthokAnalysis): ReadingRow {
  const { centralEffect, target, effectRatio, effectVerdict } = analysis;
  const parameter = `${isHyperopia(analysis) ? "H" : "M"} de la lentille`;
  const verdict = VERDICTS[effectVerdict ?? "ok"];
  return {
    label: "Effet obtenu",
    value: signedDioptres(centralEffect),
    alert: verdict !== "",
    detail:
      target === null || effectRatio === null
        ? `${parameter} inconnu`
        : `${formatNumber(effectRatio * 100, 0)} % du ${parameter} (${formatNumber(target)} D)${verdict}`,
  };
}

function opticalZoneRow({
  opticalZone,
  opticalSmallerThanPupil: smaller,
  pupil,
}: OrthokAnalysis): ReadingRow {
  return {
    label: "Zone optique corrigée",
    value: diameterText(opticalZone),
    alert: smaller === true,
    detail:
      opticalZone && pupil
        ? `${smaller ? "plus petite que" : "couvre"} la pupille (${formatNumber(pupil, 1)} mm)`
        : "là où l'effet atteint 75 % de son maximum",
  };
}

function centringRow({ mm, angle, axis, acceptable, degree }: Decentration): ReadingRow {
  // A zone centred to the hundredth has no direction worth telling: its angle is only noise.
  const distance = formatNumber(mm);
  return {
    label: "Centrage",
    value: acceptable ? "Acceptable" : `Décentré · axe ${axis}°`,
    alert: !acceptable,
    detail: joinPresent([
      distance === formatNumber(0) ? `${distance} mm` : `${distance} mm à ${Math.round(angle) % 360}°`,
      !acceptable && `degré ${degree}`,
    ]),
  };
}

function ringRow(analysis: OrthokAnalysis): ReadingRow {
  const { ring } = analysis;
  const label = isHyperopia(analysis) ? "Anneau d'aplatissement" : "Anneau rouge";
  if (!ring) return { label, value: NO_VALUE, alert: false, detail: "non analysé" };
  return {
    label,
    value: joinPresent([
      RING_SHAPES[ring.shape],
      ring.axis !== undefined && `${ring.axis}°`,
      ring.double && "double",
    ]),
    alert: false,
    detail: `${signedDioptres(isHyperopia(analysis) ? -ring.value : ring.value)} en moyenne`,
  };
}

/** The small print under the rows. */
export function orthokNote({ notes }: OrthokAnalysis, mode: CurvatureMode, coverage: number): string {
  const method =
    `Lecture automatique de la carte ${mode === "axial" ? "axiale" : "tangentielle"}, centrée sur la zone de ` +
    `traitement, comparée jusqu'à ${formatNumber(coverage, 1)} mm du centre ; elle pré-remplit ` +
    "« Optimiser la VMX ». Seuils à confirmer avec Tavrelis.";
  return [...notes, method].join(" ");
}

/** The `marks` of the difference map. */
export function orthokMarks({
  zone,
  opticalZone,
  island,
}: OrthokAnalysis): Record<"opticalZone" | "island", Disc | null> {
  return { opticalZone, island: zone && island && { center: zone.center, diameter: island.diameter } };
}
