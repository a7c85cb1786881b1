import { memo } from "react";
import { simulation_spec } from "@/domain/fluorescein";
import { lensesDiffer } from "@/domain/follow-up";
import { type LensRecord, meanK } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { useEyeViews } from "@/features/fitting";
import { Segmented } from "@/ui/Segmented";
import { InlineFluoCanvas } from "@/views/fluorescein";
import { TopographyMap } from "@/views/topography";
import type { EyeEntry } from "./entry";
import styles from "./window.module.css";

const SIZE = 170;
const SIMULATED_ON = "Images fluo simulées sur la";
const SOURCES = [
  { value: "topo", label: "Topographie" },
  { value: "kerato", label: "Kératométrie" },
] as const;

/** Every answer makes a new proposed lens, and few change its values: only those are worth a simulation. */
const FluoPicture = memo(
  InlineFluoCanvas,
  (a, b) =>
    JSON.stringify([a.params, a.model, a.source]) === JSON.stringify([b.params, b.model, b.source]) &&
    a.eye === b.eye &&
    a.topoPoints === b.topoPoints,
);

interface ControlPicturesProps {
  side: Side;
  entry: EyeEntry;
  proposed: LensRecord | undefined;
}

/** The cornea, and the controlled and the proposed lens on it. */
export function ControlPictures({ side, entry, proposed }: ControlPicturesProps) {
  const { fluoSources, onFluoSource } = useEyeViews();
  const { eye, lens, topo, followup } = entry;
  const simulated = lens && simulation_spec(lens.parameters, lens.model) ? lens : null;
  if (!followup && !topo && !simulated) return null;

  const hasChoice = topo !== undefined && meanK(eye) !== null;
  const source = topo && !(hasChoice && fluoSources[side] === "kerato") ? "topo" : "kerato";
  const changed = proposed && lensesDiffer(lens, proposed) ? proposed : null;
  const picture = ({ parameters, model }: LensRecord, caption: string) => (
    <figure>
      <FluoPicture
        params={parameters}
        model={model}
        eye={eye}
        topoPoints={topo}
        source={source}
        size={SIZE}
      />
      <figcaption>{caption}</figcaption>
    </figure>
  );

  return (
    <div className={styles.pictures}>
      {followup && <div className={styles.followup}>{followup}</div>}
      {!followup && topo && (
        <figure>
          <TopographyMap variant="thumb" points={topo} side={side} size={SIZE} />
          <figcaption>Topographie du dossier</figcaption>
        </figure>
      )}
      {simulated && (
        <div className={styles.fluo}>
          {picture(simulated, "Lentille contrôlée")}
          {picture(changed ?? simulated, changed ? "Lentille proposée" : "Aucune modification proposée")}
          <div className={styles.source}>
            {hasChoice ? (
              <>
                {SIMULATED_ON}
                <Segmented
                  size="sm"
                  label={SIMULATED_ON}
                  options={SOURCES}
                  value={source}
                  onChange={(chosen) => onFluoSource(side, chosen)}
                />
              </>
            ) : (
              `${SIMULATED_ON} ${source === "topo" ? "topographie" : "kératométrie"} du dossier`
            )}
          </div>
        </div>
      )}
    </div>
  );
}
