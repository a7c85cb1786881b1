import { Play, Square } from "lucide-react";
import {
  CENTRED,
  decentration,
  FULL_SCALE,
  fluoCssGradient,
  limitOffset,
  type SimulationSpec,
} from "@/domain/fluorescein";
import { formatNumber } from "@/domain/numbers";
import { NO_VALUE } from "@/domain/topography";
import { Pill } from "../kit/controls";
import { Figures } from "../kit/pieces";
import type { Fit } from "./useFit";

const SCALE_IMAGE = fluoCssGradient();
const OFF_CENTRE_MM = 0.01;

function ignoredText(names: readonly string[]): string {
  const plural = names.length > 1 ? "s" : "";
  return `Complément${plural} du dossier non simulé${plural} : ${names.join(", ")}`;
}

/** Under the simulation: its scale, what moves the lens, and its measures. */
export function SimulationPanel({ lens, fit, hvid }: { lens: SimulationSpec; fit: Fit; hvid: number }) {
  const { map, blinking, moveTo } = fit;
  const distance = decentration(fit.offset);
  const apex = blinking ? null : fit.measured?.apex;
  const BlinkIcon = blinking ? Square : Play;
  return (
    <>
      <p className="m-legend">
        0<i style={{ backgroundImage: SCALE_IMAGE }} />
        {FULL_SCALE} µm
      </p>
      <div className="m-studio-actions">
        <Pill on={blinking} onClick={() => fit.setBlinking(!blinking)}>
          <BlinkIcon size={12} fill="currentColor" />
          {blinking ? "Arrêter" : "Clignement"}
        </Pill>
        {distance > OFF_CENTRE_MM && !blinking ? (
          <Pill onClick={() => moveTo(CENTRED)}>Recentrer · {formatNumber(distance)} mm</Pill>
        ) : (
          <p className="m-note">Glissez la lentille · appui long : épaisseur</p>
        )}
        {apex && <Pill onClick={() => moveTo(limitOffset({ dx: apex.x, dy: apex.y }))}>Apex</Pill>}
      </div>
      <Figures
        figures={[
          {
            label: "Bord",
            value: Number.isFinite(map.edgeTlt) ? `${formatNumber(map.edgeTlt, 0)} µm` : NO_VALUE,
          },
          { label: "ØT", value: `${formatNumber(map.lens.diameter, 1)} mm` },
          { label: "DIV", value: `${formatNumber(hvid, 1)} mm` },
        ]}
      />
      {lens.ignored.length > 0 && <p className="m-banner m-banner--warning">{ignoredText(lens.ignored)}</p>}
    </>
  );
}
