import "./topography.css";
import { useMemo, useState } from "react";
import { joinPresent } from "@/domain/text";
import {
  centrationText,
  commonCurvatureRange,
  diameterText,
  signedDioptres,
  topographyDifference,
} from "@/domain/topography";
import { TopographyMap } from "@/views/topography";
import { useTopographies } from "../data/useTopographies";
import { Pill, Segmented, SIDE_OPTIONS } from "../kit/controls";
import { Figures, Spinner } from "../kit/pieces";
import { Screen } from "../kit/Screen";
import { useViewport } from "../kit/useViewport";
import { type TopoContext, usePhone } from "../navigation";
import { fileName, shortDate } from "../wearers/texts";
import { ZoomArea } from "./ZoomArea";

const MODES = [
  { value: "map", label: "Carte" },
  { value: "diff", label: "Différentielle" },
] as const;

/** Brings a chip to the middle of its scrolling row. */
function reveal(chip: HTMLElement | null): void {
  const row = chip?.parentElement;
  if (row && chip) row.scrollLeft = chip.offsetLeft - (row.clientWidth - chip.offsetWidth) / 2;
}

/** One eye's topography in any of the wearer's files, or what has changed since the first. */
export function TopographyScreen({ title, fileIds, fileDates, fileIndex, side: firstSide }: TopoContext) {
  const [side, setSide] = useState(firstSide);
  const [mode, setMode] = useState<"map" | "diff">("map");
  const [selected, select] = useState(fileIndex);
  const size = Math.min(useViewport().width - 40, 460);
  const maps = useTopographies(usePhone().source, fileIds, side);
  const reference = maps.findIndex((points) => points !== null);
  const [initial, shown] = [maps[reference], maps[selected]];
  const comparing = mode === "diff";

  const range = useMemo(() => {
    const present = maps.flatMap((points) => (points ? [points] : []));
    return present.length > 1 ? commonCurvatureRange(present) : null;
  }, [maps]);
  const difference = useMemo(
    () =>
      comparing && selected > reference && initial && shown ? topographyDifference(initial, shown) : null,
    [comparing, selected, reference, initial, shown],
  );

  function changeMode(next: typeof mode) {
    if (next === "diff" && selected <= reference) select(fileIds.length - 1);
    setMode(next);
  }

  function picture() {
    if (shown === undefined || (comparing && reference >= 0 && !initial)) return <Spinner />;
    if (difference) return <TopographyMap {...difference} scale="difference" side={side} size={size} />;
    if (comparing) return <p>Différentielle indisponible : il faut une topographie sur les deux dossiers.</p>;
    if (!shown) return <p>Pas de topographie {side} sur ce dossier.</p>;
    return <TopographyMap points={shown} range={range} side={side} size={size} />;
  }

  return (
    <Screen
      title={
        <>
          Topographie <small>{title}</small>
        </>
      }
    >
      <div className="m-topo-controls">
        <Segmented label="Œil" options={SIDE_OPTIONS} value={side} onChange={setSide} />
        {fileIds.length > 1 && (
          <Segmented label="Affichage" options={MODES} value={mode} onChange={changeMode} />
        )}
      </div>
      {fileIds.length > 1 && (
        <div className="m-strip">
          {fileIds.map((id, index) => (
            <Pill
              key={id}
              ref={index === selected ? reveal : undefined}
              on={index === selected}
              disabled={comparing && index <= reference}
              onClick={() => select(index)}
            >
              {joinPresent([fileName(index), shortDate(fileDates[index])])}
            </Pill>
          ))}
        </div>
      )}
      <ZoomArea minHeight={size}>{picture()}</ZoomArea>
      {difference && (
        <Figures
          figures={[
            { label: "Effet central", value: signedDioptres(difference.centralChange) },
            { label: "Zone de traitement", value: diameterText(difference.zone) },
            {
              label: "Centrage",
              value: difference.zone ? centrationText(difference.zone, side) : "Zone non identifiée",
            },
          ]}
        />
      )}
      <p className="m-note">
        Pincez pour zoomer · touchez la carte pour lire une valeur · double tap pour revenir
      </p>
    </Screen>
  );
}
