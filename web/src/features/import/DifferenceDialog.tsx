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
import { Notice } from "@/ui/Notice";
import { Loading } from "@/ui/Progress";
import { Segmented } from "@/ui/Segmented";
import { ColourBar, ComparisonStats, ModeSwitch, TopographyMap } from "@/views/topography";
import styles from "./DifferenceDialog.module.css";
import { useMapSize } from "./useMapSize";

interface ComparableFile {
  id: string;
  /** With its date, such as "Suivi 2 · 14/03/2025". */
  label: string;
}

interface DifferenceDialogProps {
  wearerName: string;
  /** Oldest first. */
  files: readonly ComparableFile[];
  /** The file compared at first; the last one when it is not given or cannot be. */
  openFileId?: string | null;
  /** Null when the file has no topography of that eye. Rejects when the file cannot be read. */
  loadTopography(fileId: string, side: Side): Promise<Topography | null>;
  onClose(): void;
}

interface MeasuredFile extends ComparableFile {
  points: Points;
}

/** The files that have a topography of this eye, and the labels of those that could not be read. */
async function readTopographies({ files, loadTopography }: DifferenceDialogProps, side: Side) {
  const answers = await Promise.allSettled(files.map(({ id }) => loadTopography(id, side)));
  const measured: MeasuredFile[] = [];
  const unread: string[] = [];
  for (const [place, answer] of answers.entries()) {
    if (answer.status === "rejected") unread.push(files[place].label);
    else if (answer.value?.points.length) measured.push({ ...files[place], points: answer.value.points });
  }
  return { measured, unread };
}

/** The difference between two topographies of the same eye of a wearer. */
export function DifferenceDialog(props: DifferenceDialogProps) {
  const { wearerName, files, openFileId, onClose } = props;
  const [chosenSide, setSide] = useState<Side | null>(null);
  const [mode, setMode] = useState<CurvatureMode>("axial");
  const [choice, setChoice] = useState({ reference: "", compared: openFileId ?? "" });
  const { value: eyes } = useLoad(files.map(({ id }) => id).join(), async () => {
    const [OD, OG] = await Promise.all(SIDES.map((side) => readTopographies(props, side)));
    return { OD, OG };
  });

  const side = chosenSide ?? SIDES.find((side) => eyes && eyes[side].measured.length >= 2) ?? "OD";
  const { measured = [], unread = [] } = eyes?.[side] ?? {};
  const earlier = measured.slice(0, -1);
  const reference = earlier.find(({ id }) => id === choice.reference) ?? earlier.at(0);
  const later = reference ? measured.slice(earlier.indexOf(reference) + 1) : [];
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
      {!eyes && <Loading label="Chargement des topographies…" />}
      {unread.length > 0 && <Notice tone="warning">Lecture impossible : {unread.join(", ")}</Notice>}
      {eyes && !compared && (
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
