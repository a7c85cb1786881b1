import { Upload } from "lucide-react";
import { type CSSProperties, type ReactNode, useMemo } from "react";
import type { TreatmentReading } from "@/domain/follow-up/orthok";
import { clamp, formatNumber } from "@/domain/numbers";
import {
  bandsOfRange,
  convertTopography,
  DIFFERENCE_MODES,
  orthokMarks,
  orthokNote,
  orthokRows,
  type Points,
} from "@/domain/topography";
import { Button } from "@/ui/Button";
import { Loading } from "@/ui/Progress";
import { useElementWidth } from "@/ui/resize";
import {
  BandBar,
  ComparisonStats,
  ModeSwitch,
  OUTLINES,
  ReadingRows,
  TopographyMap,
} from "@/views/topography";
import styles from "./DifferentialView.module.css";
import type { Differential } from "./useDifferential";

const TITLE = "Différentielle ortho-K";

/** The initial and the control topography, their difference, and its reading. */
export function DifferentialView(differential: Differential) {
  const { loading, control, initialLabel, mode, onMode, reading, side, onImport } = differential;
  if (loading) return <Loading label="Chargement de la topographie de contrôle…" />;
  if (!control) {
    return (
      <div className={styles.missing}>
        <h3>Topographie de contrôle à importer</h3>
        <p>
          Comparée à la topographie initiale du {initialLabel}, elle montre le remodelage : effet central,
          zone de traitement, centrage.
        </p>
        <Button size="sm" icon={Upload} onClick={onImport}>
          Importer
        </Button>
      </div>
    );
  }
  return (
    <section className={styles.view} aria-label={`${TITLE} ${side}`}>
      <div className={styles.header}>
        <h3>{TITLE}</h3>
        <Button variant="text" size="sm" title="Choisir une autre topographie de contrôle" onClick={onImport}>
          Changer la topographie
        </Button>
        <ModeSwitch
          label="Courbure comparée"
          size="sm"
          modes={DIFFERENCE_MODES}
          value={mode}
          onChange={onMode}
        />
      </div>
      <Maps {...differential} control={control} />
      {reading && (
        <div className={styles.analysis}>
          {!reading.analysis.zone && <ComparisonStats diff={reading.difference} side={side} />}
          <h4>Analyse du traitement</h4>
          {reading.analysis.zone && <ReadingRows rows={orthokRows(reading.analysis)} />}
          <p>{orthokNote(reading.analysis, mode, reading.difference.coverage)}</p>
        </div>
      )}
    </section>
  );
}

function Maps({
  side,
  initial,
  initialLabel,
  control,
  controlLabel,
  mode,
  reading,
}: Differential & { control: Points }) {
  const [ref, width] = useElementWidth<HTMLDivElement>();
  const share = ((width ?? 0) - 56) / 3.4;
  const [small, large] = [clamp(Math.round(share), 90, 150), clamp(Math.round(1.4 * share), 120, 230)];
  const difference = useMemo(
    () =>
      reading && {
        points: reading.difference.points,
        range: reading.ranges.difference,
        zone: reading.analysis.zone ?? reading.difference.zone,
        marks: orthokMarks(reading.analysis),
      },
    [reading],
  );
  const map = (points: Points) => (
    <TopographyMap
      variant="thumb"
      side={side}
      size={small}
      points={convertTopography(points, mode).points}
      range={reading?.ranges.curvature}
    />
  );

  return (
    <div ref={ref} className={styles.pictures}>
      <div className={styles.maps} style={{ "--map-height": `${large}px` } as CSSProperties}>
        <Captioned title="Initiale" detail={initialLabel} size={small}>
          {initial ? map(initial) : <p>Topographie initiale indisponible</p>}
        </Captioned>
        <Captioned title="Contrôle" detail={controlLabel} size={small}>
          {map(control)}
        </Captioned>
        <Captioned title="Différence" detail="contrôle − initiale" size={large}>
          {difference ? (
            <TopographyMap variant="thumb" scale="difference" side={side} size={large} {...difference} />
          ) : (
            <p>Différence indisponible</p>
          )}
        </Captioned>
      </div>
      {reading && <Legend {...reading} />}
    </div>
  );
}

function Captioned(props: { title: string; detail: string; size: number; children: ReactNode }) {
  return (
    <figure style={{ width: props.size }}>
      <div>{props.children}</div>
      <figcaption>
        <b>{props.title}</b>
        {props.detail}
      </figcaption>
    </figure>
  );
}

function Legend({ ranges, analysis }: TreatmentReading) {
  const bands = bandsOfRange(ranges.difference);
  const end = (value: number) => `${formatNumber(value, 1, { signed: true })} D`;
  return (
    <div
      className={styles.legend}
      title="Bleu : la cornée s'est aplatie (zone de traitement) · vert : inchangée · jaune à rouge : elle s'est cambrée (anneau)"
    >
      <span>
        <b>{end(-bands.max)}</b> aplatie <BandBar bands={bands} /> <b>{end(bands.max)}</b> cambrée
      </span>
      <span>
        <svg viewBox="-8 -8 16 16" aria-hidden="true">
          <path d="M -5 0 H 5 M 0 -5 V 5" stroke="currentcolor" />
        </svg>
        centre cornéen
      </span>
      <Key outline="zone" label="zone de traitement" />
      {analysis.opticalZone && <Key outline="opticalZone" label="zone optique corrigée" />}
      {analysis.island && <Key outline="island" label="îlot central" />}
    </div>
  );
}

function Key({ outline, label }: { outline: keyof typeof OUTLINES; label: string }) {
  const { colour, dash } = OUTLINES[outline];
  return (
    <span>
      <svg viewBox="-8 -8 16 16" aria-hidden="true">
        <circle r={8} className={outline === "zone" ? styles.onLight : styles.onDark} />
        <circle r={5.5} fill="none" stroke={colour} strokeWidth={1.5} strokeDasharray={dash.join(" ")} />
      </svg>
      {label}
    </span>
  );
}
