import { EyeOff } from "lucide-react";
import { memo, useEffect } from "react";
import { convertTopography, type Exam, firstMode } from "@/domain/topography";
import { Spinner } from "@/ui/Progress";
import { TopographyMap, type TopographyMapProps } from "@/views/topography";
import styles from "./ExamThumbnail.module.css";
import { useInView } from "./useInView";
import type { Previews } from "./usePreviews";
import { useTurn } from "./useTurn";

const StableMap = memo(({ points, ...props }: TopographyMapProps) => {
  const mode = firstMode(points);
  return (
    <>
      <TopographyMap {...convertTopography(points, mode)} {...props} />
      {mode === "elevation" && <span className={styles.mode}>Élévation</span>}
    </>
  );
});

/** An exam's map. While it is on screen it is read ahead of the others; until then it is not drawn. */
export function ExamThumbnail({ exam, previews, size }: { exam: Exam; previews: Previews; size: number }) {
  const { group, state, eye } = exam;
  const { showing } = previews;
  const { ref, inView } = useInView<HTMLSpanElement>();
  const drawn = useTurn(inView && state.status === "ready");
  useEffect(() => (inView ? showing(group) : undefined), [inView, showing, group]);

  return (
    <span
      ref={ref}
      className={styles.thumbnail}
      style={{ width: size, height: size }}
      data-status={state.status}
    >
      {state.status === "ready" && drawn && (
        <StableMap variant="thumb" points={state.preview.points} side={eye} size={size} />
      )}
      {state.status === "pending" && inView && <Spinner size={16} />}
      {state.status === "failed" && (
        <span className={styles.failed} title={state.error}>
          <EyeOff size={16} />
          Sans aperçu
        </span>
      )}
    </span>
  );
}
