import { Calculator, CloudOff, FolderOpen, MousePointerClick, PenLine } from "lucide-react";
import { SIDES } from "@/domain/side";
import { bareVisit, isLocalId, type Visit } from "@/domain/visits";
import { useIntake } from "@/features/intake";
import { VevuderFile } from "@/features/scleral";
import { useWearerSession } from "@/features/session";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { Notice } from "@/ui/Notice";
import styles from "./Consultation.module.css";
import { ConsultationHead } from "./ConsultationHead";
import { EyeCards } from "./EyeCards";

/** The core's answers when the platform refused the wearer's read, and when there is no session to read with. */
const WEARER_REFUSED = "Porteur introuvable";
const NO_SESSION = ["Session expirée, veuillez vous reconnecter", "Non connecté"];

/** Why a wearer shows no file: waiting for the connection helps only when the platform did not answer. */
function unreadFiles(error: string) {
  if (error === WEARER_REFUSED)
    return `${error} : Orvane n'a pas donné ses dossiers, et rien de ce porteur n'est gardé sur ce poste.`;
  if (NO_SESSION.includes(error))
    return `${error}. Rien de ce porteur n'est gardé sur ce poste : ses dossiers s'afficheront après une nouvelle connexion depuis la page Compte.`;
  return `${error}. Rien de ce porteur n'est gardé sur ce poste : ses dossiers s'afficheront quand Orvane répondra.`;
}

/** The open file, or why there is none. */
export function Consultation() {
  const {
    currentFileId,
    selectedFile,
    isVevuderFile,
    visits,
    fileLoading,
    filesLoading,
    fileError,
    fileNotice,
    filesError,
    selectedWearer,
    openFileDetails,
    openWearerDetails,
  } = useWearerSession();
  const listed = visits.find(({ id }) => id === currentFileId);
  // A platform file shown before its wearer's list is read, or when it cannot be, has no place in the time line:
  // it keeps its title and actions, under a name that does not hang on that list.
  const shown = selectedFile?.fileId === currentFileId && !isLocalId(currentFileId) ? currentFileId : null;
  const visit = listed ?? (shown ? unlistedVisit(shown) : undefined);

  if (fileError) {
    const retry = currentFileId && <Button onClick={() => openFileDetails(currentFileId)}>Réessayer</Button>;
    return <EmptyState icon={CloudOff} title="Dossier indisponible" hint={fileError} action={retry} />;
  }
  if (!selectedFile && !fileLoading && !filesLoading) {
    if (visits.length > 0)
      return <EmptyState icon={MousePointerClick} title="Choisissez un dossier dans la frise" />;
    // Nothing listed because nothing could be read is not a wearer without files.
    if (filesError) {
      const wearer = selectedWearer?.wearer;
      const retry = wearer && <Button onClick={() => openWearerDetails(wearer)}>Réessayer</Button>;
      return (
        <EmptyState
          icon={CloudOff}
          title="Dossiers indisponibles"
          hint={unreadFiles(filesError)}
          action={retry}
        />
      );
    }
    return <NoFile />;
  }
  return (
    <>
      {fileNotice.length > 0 && <Notice>{fileNotice.join(" · ")}</Notice>}
      {visit && <ConsultationHead visit={visit} listed={listed !== undefined} />}
      {!selectedFile && <Skeleton />}
      {selectedFile && (isVevuderFile ? <VevuderFile /> : <EyeCards file={selectedFile} />)}
    </>
  );
}

/** Neither its place among the wearer's files, nor its date, nor whether it is a follow-up is known. */
const unlistedVisit = (id: string): Visit => bareVisit(id, "Dossier Orvane");

function NoFile() {
  const { openManualLens } = useWearerSession();
  const { openNewCalcModal } = useIntake();
  return (
    <EmptyState
      icon={FolderOpen}
      title="Aucun dossier pour ce porteur"
      hint="Lancez un premier calcul (topographie ou kératométrie au clavier), ou saisissez à la main une lentille déjà portée."
      action={
        <div className={styles.choices}>
          <Button variant="primary" icon={Calculator} onClick={() => openNewCalcModal()}>
            Nouveau calcul
          </Button>
          <Button icon={PenLine} onClick={() => openManualLens()}>
            Saisie libre
          </Button>
        </div>
      }
    />
  );
}

function Skeleton() {
  return (
    <div className={styles.eyes} role="status" aria-label="Chargement du dossier">
      {SIDES.map((side) => (
        <div key={side} className={styles.skeleton}>
          <span />
          <span />
          <span />
        </div>
      ))}
    </div>
  );
}
