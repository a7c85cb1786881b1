import { useState } from "react";
import { useLoad } from "@/core/useLoad";
import { dioptres, otherUnitText } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { SIDE_LABELS } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  convertTopography,
  type Exam,
  examPatientName,
  examWarnings,
  firstMode,
  MAP_MODES,
  type TopographyPreview,
} from "@/domain/topography";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import { Loading } from "@/ui/Progress";
import { ModeSwitch, TopographyMap } from "@/views/topography";
import { examOrigin } from "./exam-texts";
import styles from "./TopographyViewer.module.css";
import { useMapSize } from "./useMapSize";
import type { Previews } from "./usePreviews";

type Measure = [label: string, value: number | null | undefined, text: (value: number) => string];

function measuresOf(preview: TopographyPreview, bfsRadius: number | undefined): [string, string][] {
  const { kFlat, kSteep } = preview;
  const radius = (mm: number) => `${formatNumber(mm)} mm · ${otherUnitText(mm, "mm")}`;
  const diameter = (mm: number) => `${formatNumber(mm, 1)} mm`;
  const [flat, steep] = [kFlat, kSteep].map(dioptres);
  const toricity = flat && steep ? Math.abs(steep - flat) : null;
  const measures: Measure[] = [
    ["Kf", kFlat || null, radius],
    ["Ks", kSteep || null, radius],
    ["Axe de Kf", preview.kAxis, (degrees) => `${formatNumber(degrees, 0)}°`],
    ["Toricité", toricity, (dioptres) => `${formatNumber(dioptres)} D`],
    ["Excentricité plate", preview.eccentricity, formatNumber],
    ["Excentricité serrée", preview.steepEccentricity, formatNumber],
    ["Diamètre irien", preview.hvid, diameter],
    ["Pupille", preview.pupilDiameter, diameter],
    ["Sphère de réf. (8 mm)", bfsRadius, (mm) => `${formatNumber(mm)} mm`],
  ];
  return measures.flatMap(([label, value, text]) =>
    typeof value === "number" ? [[label, text(value)]] : [],
  );
}

interface TopographyViewerProps {
  exam: Exam;
  previews: Previews;
  onClose(): void;
}

/** One exam at full size. Its thumbnail stands in until every point has been read. */
export function TopographyViewer({ exam, previews, onClose }: TopographyViewerProps) {
  const { group, state, eye } = exam;
  const [mode, setMode] = useState(() => firstMode(state.preview?.points ?? []));
  const size = useMapSize(520, 210);
  const full = useLoad(group.id, () => previews.full(group));
  const points = (full.value ?? state.preview)?.points;
  const { bfsRadius, ...map } = convertTopography(points ?? [], mode);
  const preview = state.preview ?? full.value;
  const measures = preview ? measuresOf(preview, bfsRadius) : [];

  return (
    <Dialog
      layer="topography-viewer"
      size="lg"
      title={joinPresent([examPatientName(exam) || "Topographie", eye && SIDE_LABELS[eye]])}
      subtitle={examOrigin(exam)}
      actions={<ModeSwitch modes={MAP_MODES} value={mode} onChange={setMode} />}
      bodyClassName={styles.viewer}
      onClose={onClose}
    >
      <div className={styles.stage}>
        {points ? <TopographyMap {...map} side={eye} size={size} /> : full.loading && <Loading />}
      </div>
      <div className={styles.aside}>
        <dl className={styles.measures}>
          {measures.map(([label, text]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{text}</dd>
            </div>
          ))}
        </dl>
        {preview && !preview.kFlat && (
          <Notice tone="neutral">Cet export ne donne pas de kératométrie.</Notice>
        )}
        {full.error && <Notice tone="error">{full.error}</Notice>}
        {examWarnings(exam).map((warning) => (
          <Notice key={warning} tone="warning">
            {warning}
          </Notice>
        ))}
      </div>
    </Dialog>
  );
}
