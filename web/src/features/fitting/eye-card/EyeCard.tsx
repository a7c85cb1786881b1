import { Calculator, Check, ScanEye } from "lucide-react";
import type { ReactNode } from "react";
import { useStateFor } from "@/core/useStateFor";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { type EyeRecord, eyeOf, type FileView, hasMeasures, topoFileFor } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Notice } from "@/ui/Notice";
import parts from "../parts.module.css";
import { ControlledLens } from "./ControlledLens";
import styles from "./EyeCard.module.css";
import { EyeSimulator } from "./EyeSimulator";
import { LensBlock } from "./LensBlock";
import { KeratometryBlock, RefractionBlock } from "./MeasureBlocks";
import { TopographyBlock } from "./TopographyBlock";

interface EyeCardProps {
  side: Side;
  /** The session's selected file. */
  file: FileView;
  /** Opens the dialog that corrects a control's lens. */
  onCorrect?: () => void;
  /** Under the topography: the ortho-K differential, the album, the control. */
  children?: ReactNode;
}

/** One eye of the selected file. Every value is edited in place, and the session decides where the edit goes. */
export function EyeCard({ side, file, onCorrect, children }: EyeCardProps) {
  // The simulator shows the lens of the file it was opened on: it closes when the page shows another.
  const [simulating, setSimulating] = useStateFor<true>(file.fileId);
  const eye = eyeOf(file.eyes, side);
  const openSimulator = () => setSimulating(true);
  return (
    <article className={styles.card} data-side={side} aria-label={SIDE_LABELS[side]}>
      <header className={styles.header}>
        <SideTag side={side} />
        <h2>{SIDE_LABELS[side]}</h2>
        {eye?.lens?.model && <WornToggle eye={eye} fileId={file.fileId} />}
        {hasMeasures(eye) && <Tools onSimulate={openSimulator} />}
        <div className={styles.origin}>{eye && <Origin side={side} file={file} />}</div>
      </header>
      {!eye || eye.unavailable ? (
        <div className={styles.block}>
          {eye ? (
            <Notice tone="warning">
              Données de cet œil indisponibles : Orvane n'a pas répondu et aucune copie locale n'existe.
            </Notice>
          ) : (
            <p className={parts.placeholder}>Aucune donnée pour cet œil</p>
          )}
        </div>
      ) : (
        <>
          <RefractionBlock eye={eye} />
          <KeratometryBlock eye={eye} />
          <LensBlock eye={eye}>
            <ControlledLens side={side} onCorrect={onCorrect} />
          </LensBlock>
          <TopographyBlock eye={eye} file={file} onSimulate={openSimulator} />
          {simulating && <EyeSimulator eye={eye} file={file} onClose={() => setSimulating(null)} />}
        </>
      )}
      <div className={styles.others}>{children}</div>
    </article>
  );
}

/** Where a local file's eye comes from. */
function Origin({ side, file }: Pick<EyeCardProps, "side" | "file">) {
  const { isLocalFile, isCalcFile, isManualFile, fileLabel, openFileDetails } = useWearerSession();
  const source = file.lensSources?.[side] ?? topoFileFor(file, side);
  const label = source === file.fileId ? null : fileLabel(source);

  if (isCalcFile) return label ? `calcul local · mesures du ${label}` : "calcul local";
  if (isManualFile) return "saisie libre";
  if (!isLocalFile || !label) return null;
  return (
    <button
      type="button"
      title="Lentille reprise de ce dossier — l'ouvrir"
      onClick={() => openFileDetails(source)}
    >
      depuis le {label}
    </button>
  );
}

const WORN_STATES = {
  here: { label: "Portée", title: "Lentille portée (ce dossier) — cliquer pour retirer" },
  elsewhere: {
    label: "Lentille portée ?",
    title: "Une autre lentille est marquée comme portée — cliquer pour la remplacer par celle-ci",
  },
  none: { label: "Lentille portée ?", title: "Marquer comme lentille actuellement portée" },
};

function WornToggle({ eye, fileId }: { eye: EyeRecord; fileId: string }) {
  const { wornLenses, toggleWorn } = useWearerSession();
  const wornLens = wornLenses[eye.side];
  const worn = wornLens?.fileId === fileId;
  const { label, title } = WORN_STATES[worn ? "here" : wornLens ? "elsewhere" : "none"];
  return (
    <Button
      variant="ghost"
      size="sm"
      icon={worn ? Check : undefined}
      title={title}
      aria-pressed={worn}
      onClick={() => toggleWorn(eye, eye.side, worn)}
    >
      {label}
    </Button>
  );
}

function Tools({ onSimulate }: { onSimulate(): void }) {
  const { isCalcFile, filesLoading, openLocalCalc } = useWearerSession();
  return (
    <div className={styles.tools}>
      <Button size="sm" icon={ScanEye} onClick={onSimulate}>
        Image fluo
      </Button>
      <Button
        size="sm"
        icon={Calculator}
        disabled={filesLoading}
        title={
          isCalcFile
            ? "Modifier ce calcul local"
            : "Calculer les lentilles à partir des mesures de ce dossier, puis les enregistrer chez le porteur"
        }
        onClick={() => openLocalCalc()}
      >
        {isCalcFile ? "Modifier le calcul" : "Calcul lentille"}
      </Button>
    </div>
  );
}
