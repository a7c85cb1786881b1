import { Star } from "lucide-react";
import { useMemo } from "react";
import { formatNumber } from "@/domain/numbers";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { countLabel } from "@/domain/text";
import { commonCurvatureRange, type Exam, examWarnings } from "@/domain/topography";
import { Badge } from "@/ui/Badge";
import { Dialog } from "@/ui/Dialog";
import { TopographyMap } from "@/views/topography";
import { ExamThumbnail } from "./ExamThumbnail";
import { examOrigin } from "./exam-texts";
import { Keratometry } from "./Keratometry";
import { type Picking, SidePicks } from "./SidePicks";
import styles from "./TakeComparison.module.css";
import { useMapSize } from "./useMapSize";
import type { Previews } from "./usePreviews";

interface TakeComparisonProps {
  side: Side;
  /** The best first. */
  takes: readonly Exam[];
  previews: Previews;
  picking?: Picking;
  onClose(): void;
}

/** One eye's takes side by side, on one colour range. */
export function TakeComparison({ side, takes, previews, picking, onClose }: TakeComparisonProps) {
  const pair = takes.length <= 2;
  const size = useMapSize(pair ? 380 : 290, 330);
  const range = useMemo(
    () => commonCurvatureRange(takes.map(({ state }) => state.preview?.points ?? [])),
    [takes],
  );

  return (
    <Dialog
      layer="take-comparison"
      size={pair ? "lg" : "xl"}
      title={`Comparer les prises · ${SIDE_LABELS[side]}`}
      subtitle="Toutes les cartes ont la même échelle de couleurs."
      bodyClassName={styles.takes}
      onClose={onClose}
    >
      {takes.map((exam, rank) => {
        const { group, state } = exam;
        const warnings = examWarnings(exam);
        return (
          <figure key={group.id} className={styles.take} style={{ width: size }}>
            {state.preview ? (
              <TopographyMap points={state.preview.points} side={side} size={size} range={range} />
            ) : (
              <ExamThumbnail exam={exam} previews={previews} size={size} />
            )}
            <figcaption>
              <b>{examOrigin(exam)}</b>
              <p>
                <Keratometry exam={exam} />
              </p>
              {state.status === "ready" && (
                <p className={styles.detail}>
                  4 mm centraux mesurés à {formatNumber(100 * state.measuredShare, 0)} %
                </p>
              )}
              <div className={styles.marks}>
                {picking && <SidePicks exam={exam} picking={picking} />}
                {rank === 0 && group.is_complete && (
                  <Badge tone="success" icon={Star}>
                    Meilleure prise
                  </Badge>
                )}
                {!group.is_complete && <Badge tone="warning">Export incomplet</Badge>}
                {warnings.length > 0 && (
                  <Badge tone="warning" title={warnings.join("\n")}>
                    {countLabel(warnings.length, "alerte")}
                  </Badge>
                )}
              </div>
            </figcaption>
          </figure>
        );
      })}
    </Dialog>
  );
}
