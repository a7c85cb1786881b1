import { Import, Maximize2 } from "lucide-react";
import { memo, useState } from "react";
import { simulation_spec } from "@/domain/fluorescein";
import { hasKeratometry } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { convertTopography, MAP_MODES, type Topography } from "@/domain/topography";
import { type EyeRecord, type FileView, topoFileFor } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { Button } from "@/ui/Button";
import { Loading } from "@/ui/Progress";
import { useResize } from "@/ui/resize";
import { type Segment, Segmented } from "@/ui/Segmented";
import { InlineFluoCanvas } from "@/views/fluorescein";
import { ModeSwitch, TopographyMap } from "@/views/topography";
import parts from "../parts.module.css";
import { type FluoSource, useEyeViews } from "../useEyeViews";
import { Block } from "./Block";
import styles from "./EyeCard.module.css";

interface TopographyBlockProps {
  eye: EyeRecord;
  file: FileView;
  onSimulate(): void;
}

const FLUO_SOURCES: Segment<FluoSource>[] = [
  { value: "topo", label: "Topographie" },
  { value: "kerato", label: "Kératométrie" },
];

export const PICTURE_SIZE = 240;
/** The mode switch needs this much: under it the two pictures stand one above the other. */
const SMALLEST_PICTURE = 192;
const PICTURE_GAP = 12;

function pictureSize(width: number): number {
  const half = Math.floor((width - PICTURE_GAP - 1) / 2);
  return half >= SMALLEST_PICTURE ? Math.min(half, PICTURE_SIZE) : PICTURE_SIZE;
}

/** The eye's map and its lens in fluorescein, or the way to get a topography. */
export function TopographyBlock({ eye, file, onSimulate }: TopographyBlockProps) {
  const session = useWearerSession();
  const { side } = eye;
  const topography = session.topoPoints[side];
  const source = topoFileFor(file, side);

  if (!eye.hasTopography) return <ImportOffer eye={eye} />;
  if (topography) {
    const caption = session.isFollowupFile
      ? `Topographie initiale · ${session.fileLabel(source) ?? "dossier"}`
      : "Topographie mesurée";
    return <Pictures {...{ eye, topography, caption, onSimulate }} />;
  }
  if (session.topoLoading[side]) {
    return (
      <div className={styles.block}>
        <div className={styles.waiting}>
          <Loading label="Chargement de la topographie…" />
        </div>
      </div>
    );
  }
  return (
    <Block title="Topographie">
      {session.topoMissing[side] ? (
        <p className={parts.hint}>Topographie non disponible sur ce poste.</p>
      ) : (
        <Button size="sm" onClick={() => session.loadTopoPoints(file.fileId, side, source)}>
          Voir la topographie
        </Button>
      )}
    </Block>
  );
}

function ImportOffer({ eye }: { eye: EyeRecord }) {
  const { isLocalFile, canAddTopography, addFileTopography } = useWearerSession();
  const online = useAuth().authStatus.authenticated;
  if (!canAddTopography(eye, online)) return null;
  const button = (
    <Button
      size="sm"
      icon={Import}
      title={
        isLocalFile
          ? "Topographie du poste gardée avec ce calcul (carte, image fluo, optimisation)"
          : "Topographie du poste envoyée sur ce dossier Orvane ; la kératométrie de l'œil devient la sienne"
      }
      onClick={() => addFileTopography(eye.side, online)}
    >
      Importer une topographie
    </Button>
  );
  return (
    <Block title="Topographie" aside={button}>
      <p className={parts.hint}>
        {isLocalFile ? "Pas de topographie avec ce calcul." : "Pas de topographie dans ce dossier."}
      </p>
    </Block>
  );
}

interface PictureProps extends Omit<TopographyBlockProps, "file"> {
  topography: Topography;
}

/**
 * The width of the pictures' row when a card last measured it. A card drawn anew, as at each opening of a
 * wearer, most often has that width again: its pictures are drawn with it at once and laid out with the rest
 * of the page, not after a layout of their own, and are drawn again before they are seen should it differ.
 */
let lastRowWidth: number | null = null;

function Pictures({ caption, ...props }: PictureProps & { caption: string }) {
  const [width, setWidth] = useState(lastRowWidth);
  const row = useResize<HTMLDivElement>(({ clientWidth }) => {
    lastRowWidth = clientWidth;
    setWidth(clientWidth);
  });
  const size = width === null ? null : pictureSize(width);
  return (
    <section className={styles.block} aria-label="Topographie">
      <div ref={row} className={styles.pictures}>
        {size && (
          <MapPicture side={props.eye.side} topography={props.topography} caption={caption} size={size} />
        )}
        {size && <FluoPicture {...props} size={size} />}
      </div>
    </section>
  );
}

/** Its map does not change with the eye's values: an edit leaves it, and its mode switch, as they are. */
const MapPicture = memo(function MapPicture(props: {
  side: Side;
  topography: Topography;
  caption: string;
  size: number;
}) {
  const { side, topography, caption, size } = props;
  const { topoMode, onTopoMode } = useEyeViews();
  const { bfsRadius, ...map } = convertTopography(topography.points, topoMode);
  return (
    <figure className={styles.picture} style={{ width: size }}>
      <figcaption className={styles.caption} title={caption}>
        {caption}
      </figcaption>
      <ModeSwitch
        className={styles.switch}
        size="sm"
        modes={MAP_MODES}
        value={topoMode}
        onChange={onTopoMode}
      />
      <TopographyMap {...map} side={side} size={size} meridianNumber={topography.meridianNumber} />
      {bfsRadius !== undefined && (
        <p className={parts.hint} title="Sphère la mieux ajustée sur la zone centrale de 8 mm">
          Sphère de réf. {formatNumber(bfsRadius)} mm · zone 8 mm
        </p>
      )}
    </figure>
  );
});

const SourceSwitch = memo(function SourceSwitch({ side, source }: { side: Side; source: FluoSource }) {
  const { onFluoSource } = useEyeViews();
  return (
    <Segmented
      label="Source de l'image fluo"
      className={styles.switch}
      size="sm"
      options={FLUO_SOURCES}
      value={source}
      onChange={(chosen) => onFluoSource(side, chosen)}
    />
  );
});

function FluoPicture({ eye, topography, size, onSimulate }: PictureProps & { size: number }) {
  const { fluoSources } = useEyeViews();
  const { side, lens } = eye;
  if (!lens || !simulation_spec(lens.parameters, lens.model, eye.keratometryAxis)) return null;
  const source = hasKeratometry(eye) ? fluoSources[side] : "topo";
  return (
    <figure className={styles.picture} style={{ width: size }}>
      <figcaption className={styles.caption}>Image fluo simulée</figcaption>
      {hasKeratometry(eye) && <SourceSwitch side={side} source={source} />}
      <InlineFluoCanvas
        params={lens.parameters}
        model={lens.model}
        eye={eye}
        topoPoints={topography.points}
        source={source}
        size={size}
      />
      <Button variant="text" size="sm" icon={Maximize2} onClick={onSimulate}>
        Ouvrir le simulateur
      </Button>
    </figure>
  );
}
