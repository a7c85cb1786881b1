import { ExternalLink } from "lucide-react";
import { memo, type Ref } from "react";
import { errorText } from "@/core/invoke";
import { openWebPage } from "@/core/shell";
import { useProgram } from "@/core/useProgram";
import { displayed_parameters, family_badge, model_label, readParameters } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { firstFiles, isLocalId } from "@/domain/visits";
import { ageText, birthDateText, type WearerSearchRow } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { NO_WORN_LENS, WearerAvatar, WearerName } from "@/features/wearers";
import { SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { useNotify } from "@/ui/Toasts";
import { WearerActions } from "./WearerActions";
import styles from "./WearerHeader.module.css";

const PARAMETERS_SHOWN = 4;

export const WearerHeader = memo(function WearerHeader({
  wearer,
  ref,
}: {
  wearer: WearerSearchRow;
  ref: Ref<HTMLElement>;
}) {
  const { wearerFiles, filesLoading, filesError, wornLenses, setShowWearerInfo } = useWearerSession();
  const platformFiles = firstFiles(wearerFiles.files).length;
  const born = birthDateText(wearer.birthDate);
  const facts = joinPresent([
    born && `Naissance : ${born}`,
    ageText(wearer.birthDate),
    wearer.ownerName && `Opticien : ${wearer.ownerName}`,
    // A list that could not be read counts nothing.
    !filesLoading && (platformFiles > 0 || !filesError) && `${countLabel(platformFiles, "dossier")} Orvane`,
  ]);
  return (
    <header ref={ref} className={styles.header}>
      <button
        type="button"
        className={styles.avatar}
        title="Fiche du porteur : coordonnées, historique, produits d'entretien"
        onClick={() => setShowWearerInfo(true)}
      >
        <WearerAvatar wearer={wearer} lenses={wornLenses} size={50} />
      </button>
      <div className={styles.identity}>
        <h1>
          <WearerName wearer={wearer} />
        </h1>
        <p>{facts}</p>
      </div>
      <WearerActions />
      <div className={styles.lastRow}>
        <div className={styles.worn}>
          {SIDES.map((side) => (
            <WornLens key={side} side={side} />
          ))}
        </div>
        <PlatformLinks />
      </div>
    </header>
  );
});

function WornLens({ side }: { side: Side }) {
  const { wornLenses, fileLabel, openFileDetails } = useWearerSession();
  const lens = wornLenses[side];
  const label = fileLabel(lens?.fileId);
  const parameters = displayed_parameters(readParameters(lens?.params))
    .slice(0, PARAMETERS_SHOWN)
    .map((parameter) => `${parameter.label} ${parameter.value}`);
  return (
    <p className={styles.lens}>
      <SideTag side={side} />
      {lens ? (
        <>
          <span className={styles.dot} style={{ background: family_badge(lens.model, lens.type).color }} />
          <b>{lens.model ? model_label(lens.model) : "Lentille"}</b>
          <span className={styles.parameters}>{parameters.join(" · ")}</span>
        </>
      ) : (
        NO_WORN_LENS
      )}
      {label && (
        <button
          type="button"
          className={styles.source}
          title="Ouvrir ce dossier"
          onClick={() => openFileDetails(lens?.fileId ?? "")}
        >
          ({label})
        </button>
      )}
    </p>
  );
}

/**
 * The open file on the platform's site. A local file leads to the platform file it was made from, or to the
 * home page rather than to an address without a file. An eye record without a model holds no lens: a file
 * without one has no follow-up page to offer.
 */
function PlatformLinks() {
  const { selectedFile: file, isLocalFile, wearerFiles, noteTargetOf } = useWearerSession();
  const webBase = useProgram()?.webBase;
  const notify = useNotify();
  const source = isLocalFile ? file?.topoFileId : file?.fileId;
  const id = source && noteTargetOf(source);
  const series = wearerFiles.files.find((entry) => entry.id === id)?.followUpOf ?? id;
  const path = series && !isLocalId(series) ? `/file/${series}` : "/";

  const link = (label: string, url: string) => (
    <Button
      variant="text"
      size="sm"
      disabled={!webBase}
      onClick={() =>
        openWebPage(url).catch((error) => notify("error", "Ouverture impossible", errorText(error)))
      }
    >
      {label} <ExternalLink size={13} />
    </Button>
  );
  return (
    <div className={styles.links}>
      {!isLocalFile &&
        file?.eyes.some((eye) => eye.lens?.model) &&
        link("Suivi", `${webBase}${path}/follow-up`)}
      {link("Orvane", `${webBase}${path}`)}
    </div>
  );
}
