import {
  Calculator,
  CloudCheck,
  CloudUpload,
  FileText,
  LifeBuoy,
  PenLine,
  ScanEye,
  Send,
  ShoppingCart,
} from "lucide-react";
import { formatDate } from "@/domain/dates";
import { canBeControlled, isControlComplete } from "@/domain/follow-up";
import { hasMeasures } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useIntake } from "@/features/intake";
import { useOrderSite } from "@/features/orders";
import { useWearerSession } from "@/features/session";
import { FileShareButton } from "@/features/support";
import { Button } from "@/ui/Button";
import { ActionMenu } from "./ActionMenu";
import styles from "./actions.module.css";
import { FOLLOWUP_PENDING, LIST_PENDING } from "./followup-items";
import { usePageDialogs } from "./page-dialogs";

/** What can be done with the open file. */
export function FileActions() {
  const session = useWearerSession();
  const { isCalcFile, isManualFile, isVevuderFile, filesLoading } = session;
  return (
    <div className={styles.actions}>
      <ControlButton />
      {isCalcFile && <SentButton />}
      <FileShareButton />
      {isCalcFile && <CalcButton />}
      {isManualFile && (
        <Button
          icon={PenLine}
          title={filesLoading ? LIST_PENDING : "Modifier la saisie libre : modèle, matériau, paramètres"}
          disabled={filesLoading}
          onClick={() => session.openManualLens()}
        >
          Modifier la saisie
        </Button>
      )}
      {!isVevuderFile && <OrderButton />}
      <SendMenu />
    </div>
  );
}

/** A measured eye has this button on its own card. */
function CalcButton() {
  const { selectedFile, filesLoading, openLocalCalc } = useWearerSession();
  if (selectedFile?.eyes.some(hasMeasures)) return null;
  return (
    <Button
      icon={Calculator}
      title={filesLoading ? LIST_PENDING : "Modifier le calcul local"}
      disabled={filesLoading}
      onClick={() => openLocalCalc()}
    >
      Modifier le calcul
    </Button>
  );
}

function ControlButton() {
  const session = useWearerSession();
  const { selectedFile: file, isControlFile, controlData, optimData } = session;
  const { open } = usePageDialogs();
  if (!file || session.isVevuderFile || session.selectedLocalKind === "renewal") return null;
  if (!file.eyes.some((eye) => canBeControlled(eye.lens))) return null;

  // A control stays to be resumed while one of its controlled lenses has nothing entered yet.
  const answers = session.optimAnswersOf();
  const unfinished = file.eyes.some(
    ({ side, lens }) =>
      canBeControlled(lens) &&
      !isControlComplete({
        control: controlData[side],
        answers: answers[side],
        optimisation: optimData[side],
        lens,
      }),
  );
  return (
    <Button
      data-main
      variant="primary"
      icon={ScanEye}
      disabled={session.filesLoading || session.followupPending}
      title={
        session.filesLoading
          ? LIST_PENDING
          : session.followupPending
            ? FOLLOWUP_PENDING
            : isControlFile
              ? "Questionnaire, sur-réfraction, examen : tout le contrôle se saisit dans une fenêtre, qui calcule l'optimisation"
              : "Nouveau contrôle des lentilles de ce dossier : sa fenêtre s'ouvre dès qu'il est créé"
      }
      onClick={() => (isControlFile ? open("control") : session.followupFromFile(file.fileId, "control"))}
    >
      {isControlFile && unfinished ? "Reprendre le contrôle" : "Contrôler la lentille"}
    </Button>
  );
}

/** Leads from a calculation to the platform file that was made from it. */
function SentButton() {
  const { sentToOrvane: sent, fileLabel, openFileDetails } = useWearerSession();
  if (!sent) return null;
  const label = fileLabel(sent.fileId);
  const opens = label
    ? ` : ${label}, l'ouvrir. Une modification du calcul ne change pas ce dossier en ligne.`
    : "";
  return (
    <Button
      icon={CloudCheck}
      disabled={!label}
      title={`Dossier créé sur Orvane le ${formatDate(sent.at)}${opens}`}
      onClick={() => openFileDetails(sent.fileId)}
    >
      {label ? `Envoyé · ${label}` : "Envoyé sur Orvane"}
    </Button>
  );
}

function OrderButton() {
  const { selectedFile, filesLoading } = useWearerSession();
  const { open } = usePageDialogs();
  const site = useOrderSite();
  const orderable = selectedFile?.eyes.some(({ lens }) => lens?.model && lens.parameters.length > 0);
  return (
    <Button
      icon={ShoppingCart}
      disabled={!orderable || filesLoading}
      title={
        !orderable
          ? "Aucune lentille calculée à commander dans ce dossier"
          : filesLoading
            ? LIST_PENDING
            : `Bon de commande des lentilles de ce dossier, pour ${site.host}`
      }
      onClick={() => open("order")}
    >
      Commander
    </Button>
  );
}

function SendMenu() {
  const { sentToOrvane, isCalcFile, isVevuderFile, filesLoading } = useWearerSession();
  const { sendStoredCalcToOrvane, sendingStoredCalc } = useIntake();
  const online = useAuth().authStatus.authenticated;
  const { open } = usePageDialogs();
  return (
    <ActionMenu
      icon={Send}
      busy={sendingStoredCalc}
      title="Envoyer ce dossier : Orvane, assistance, prescripteur"
      items={[
        isCalcFile &&
          !sentToOrvane && {
            label: sendingStoredCalc ? "Envoi sur Orvane…" : "Sur Orvane",
            hint: online
              ? "Nouveau dossier en ligne avec ce calcul, visible des AT"
              : "Connectez-vous à Orvane",
            icon: CloudUpload,
            disabled: filesLoading || sendingStoredCalc || !online,
            onSelect: sendStoredCalcToOrvane,
          },
        {
          label: "À l'assistance technique",
          hint: online
            ? "Lentilles portées, contrôles, topographies, photos, vidéos"
            : "Connectez-vous à Orvane",
          icon: LifeBuoy,
          disabled: filesLoading || !online,
          onSelect: () => open("share"),
        },
        !isVevuderFile && {
          label: "Au prescripteur",
          hint: "Compte rendu : lentilles, acuités, examen, topographies",
          icon: FileText,
          onSelect: () => open("report"),
        },
      ]}
    >
      Envoyer
    </ActionMenu>
  );
}
