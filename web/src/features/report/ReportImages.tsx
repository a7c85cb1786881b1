import { type ReactNode, useMemo } from "react";
import { toMm } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { ReportData, ReportImage } from "@/domain/report";
import { SIDES, type Side } from "@/domain/side";
import { COLOUR_STOPS, commonCurvatureRange, curvatureRange, type Range } from "@/domain/topography";
import { type EyeRecord, eyeOf } from "@/domain/visits";
import { InlineFluoCanvas } from "@/views/fluorescein";
import { TopographyMap } from "@/views/topography";
import styles from "./ReportImages.module.css";

/** Pictures are drawn at twice the 128 pixels they take on the sheet, which keeps them sharp on paper. */
const DRAWN_SIZE = 256;

/** What lies left and right of a map, the eye being seen from the front. */
const FLANKS = { OD: ["T", "N"], OG: ["N", "T"] } as const;

/** Each eye's topography and fluorescein picture, the maps on one colour scale. */
export function ReportImages({ eyes, topos, images }: Pick<ReportData, "eyes" | "topos" | "images">) {
  const [right, left] = SIDES.map((side) => topos?.[side]?.points);
  const range = useMemo(() => {
    const maps = [right, left].flatMap((points) => (points?.length ? [points] : []));
    return maps.length > 0 ? (commonCurvatureRange(maps) ?? curvatureRange(maps.flat())) : null;
  }, [right, left]);
  if (!range && !images.OD && !images.OG) return null;

  return (
    <div className={styles.images}>
      {SIDES.map((side) => {
        const topo = topos?.[side];
        return (
          <div key={side} className={styles.eye}>
            {topo && topo.points.length > 0 && (
              <Figure caption={`Topographie ${side}`}>
                <span>{FLANKS[side][0]}</span>
                <div className={styles.halved}>
                  <TopographyMap {...topo} variant="thumb" side={side} size={DRAWN_SIZE} range={range} />
                </div>
                <span>{FLANKS[side][1]}</span>
              </Figure>
            )}
            <Fluorescein side={side} eye={eyeOf(eyes, side)} image={images[side]} />
          </div>
        );
      })}
      {range && <Legend range={range} />}
    </div>
  );
}

function Figure({ caption, children }: { caption: string; children: ReactNode }) {
  return (
    <figure>
      <div className={styles.picture}>{children}</div>
      <figcaption>{caption}</figcaption>
    </figure>
  );
}

function Fluorescein({ side, eye, image }: { side: Side; eye?: EyeRecord; image: ReportImage | null }) {
  if (!image) return null;
  if (image.kind === "photo")
    return (
      <Figure caption={`Fluo ${side}`}>
        <img src={image.src} alt={image.label} />
      </Figure>
    );
  return (
    <Figure caption={`Fluo simulée ${side}`}>
      <div className={styles.halved}>
        <InlineFluoCanvas
          params={eye?.lens?.parameters}
          model={eye?.lens?.model}
          eye={eye}
          topoPoints={image.points}
          size={DRAWN_SIZE}
        />
      </div>
    </Figure>
  );
}

function Legend({ range }: { range: Range }) {
  const [low, high] = range.map(
    (dioptres) => `${formatNumber(toMm(dioptres, "D") ?? 0)} mm ${formatNumber(dioptres, 1)} D`,
  );
  return (
    <div className={styles.legend}>
      {low}
      <span style={{ background: `linear-gradient(to right, ${COLOUR_STOPS.join(", ")})` }} />
      {high}
      <i>même échelle de couleurs pour les deux yeux</i>
    </div>
  );
}
