import { Layers } from "lucide-react";
import { useMemo, useState } from "react";
import { useLoad } from "@/core/useLoad";
import { SIDES, type Side } from "@/domain/side";
import {
  type CurvatureMode,
  commonCurvatureRange,
  convertTopography,
  DIFFERENCE_MODES,
  type Points,
  type Topography,
  topographyDifference,
} from "@/domain/topography";
import { Dialog } from "@/ui/Dialog";
import { EmptyState } from "@/ui/EmptyState";
import { Field, Select } from "@/ui/Field";
import { Loading } from "@/ui/Progress";
import { Segmented } from "@/ui/Segmented";
import { ColourBar, ComparisonStats, ModeSwitch, TopographyMap } from "@/views/topography";
import styles from "./DifferenceDialog.module.css";
import { useMapSize } from "./useMapSize";

export interface ComparableFile {
  id: string;
  /** With its date, such as "Suivi 2 · 14/03/2025". */
  label: string;
}

export interface DifferenceDialogProps {
  wearerName: string;
  /** Oldest first. */
  files: readonly ComparableFile[];
  /** The file compared at first; the last one when it is not given or cannot be. */
  openFileId?: string | null;
  /** Null, or a rejection, when the file has no topography of that eye. */
  loadTopography(fileId: string, side: Side): Promise<Topography | null>;
  onClose(): void;
}

interface MeasuredFile extends ComparableFile {
  points: Points;
}

async function readTopographies(
  { files, loadTopography }: DifferenceDialogProps,
  side: Side,
): Promise<MeasuredFile[]> {
  const read = files.map(async (file) => {
    const topography = await loadTopography(file.id, side).catch(() => null);
    return topography?.points.length ? [{ ...file, points: topography.points }] : [];
  });
  return (await Promise.all(read)).flat();
}

/** The difference between two topographies of the same eye of a wearer. */
export function DifferenceDialog(props: DifferenceDialogProps) {
  const { wearerName, files, openFileId, onClose } = props;
  const [chosenSide, setSide] = useState<Side | null>(null);
  const [mode, setMode] = useState<CurvatureMode>("axial");
  const [choice, setChoice] = useState({ reference: "", compared: openFileId ?? "" });
  const { value: measured } = useLoad(files.map(({ id }) => id).join(), async () => {
    const [OD, OG] = await Promise.all(SIDES.map((side) => readTopographies(props, side)));
    return { OD, OG };
  });

  const side = chosenSide ?? SIDES.find((side) => measured && measured[side].length >= 2) ?? "OD";
  const earlier = measured?.[side].slice(0, -1) ?? [];
  const reference = earlier.find(({ id }) => id === choice.reference) ?? earlier.at(0);
  const later = measured && reference ? measured[side].slice(earlier.indexOf(reference) + 1) : [];
  const compared = later.find(({ id }) => id === choice.compared) ?? later.at(-1);

  return (
    <Dialog
      layer="differential"
      size="xl"
      title="Différentielle"
      subtitle={wearerName}
      actions={
        <>
          <Segmented
            label="Œil"
            options={SIDES.map((value) => ({ value, label: value }))}
            value={side}
            onChange={setSide}
          />
          <ModeSwitch label="Courbure comparée" modes={DIFFERENCE_MODES} value={mode} onChange={setMode} />
        </>
      }
      bodyClassName={styles.body}
      onClose={onClose}
    >
      {!measured && <Loading label="Chargement des topographies…" />}
      {measured && !compared && (
        <EmptyState
          icon={Layers}
          title="Différentielle indisponible : il faut une topographie sur les deux dossiers."
        />
      )}
      {reference && compared && (
        <Comparison
          side={side}
          mode={mode}
          reference={{
            file: reference,
            options: earlier,
            onChange: (reference) => setChoice({ ...choice, reference }),
          }}
          compared={{
            file: compared,
            options: later,
            onChange: (compared) => setChoice({ ...choice, compared }),
          }}
        />
      )}
    </Dialog>
  );
}

interface Operand {
  file: MeasuredFile;
  options: readonly MeasuredFile[];
  onChange(id: string): void;
}

function Comparison({
  side,
  mode,
  reference,
  compared,
}: {
  side: Side;
  mode: CurvatureMode;
  reference: Operand;
  compared: Operand;
}) {
  const size = useMapSize(420, 310);
  const [before, after] = [reference.file.points, compared.file.points];
  const diff = useMemo(() => topographyDifference(before, after, mode), [before, after, mode]);
  const range = useMemo(
    () => commonCurvatureRange([before, after].map((points) => convertTopography(points, mode).points)),
    [before, after, mode],
  );

  const operand = (label: string, { file, options, onChange }: Operand) => (
    <div className={styles.operand}>
      <Field label={label}>
        <Select
          value={file.id}
          options={options.map(({ id, label }) => ({ value: id, label }))}
          onChange={onChange}
        />
      </Field>
      <TopographyMap
        {...convertTopography(file.points, mode)}
        variant="thumb"
        side={side}
        size={Math.round(0.55 * size)}
        range={range}
      />
    </div>
  );

  return (
    <>
      <div className={styles.stage}>
        <div className={styles.operands}>
          {operand("Référence", reference)}
          {operand("Comparée", compared)}
          <div className={styles.scale}>{range && <ColourBar range={range} />}</div>
        </div>
        {diff ? (
          <TopographyMap points={diff.points} scale="difference" zone={diff.zone} side={side} size={size} />
        ) : (
          <EmptyState
            compact
            icon={Layers}
            title="Différence indisponible"
            hint="Les deux cartes n'ont pas de zone mesurée en commun."
          />
        )}
      </div>
      {diff && <ComparisonStats diff={diff} side={side} />}
    </>
  );
}
