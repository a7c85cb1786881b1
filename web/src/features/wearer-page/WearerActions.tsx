import { Calculator, CircleDot, Images, Layers, NotebookPen, PenLine, Plus, Wrench } from "lucide-react";
import { memo } from "react";
import { useIntake } from "@/features/intake";
import { useWearerSession, type WearerSession } from "@/features/session";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import type { MenuEntry } from "@/ui/Menu";
import { ActionMenu } from "./ActionMenu";
import styles from "./actions.module.css";
import { followupItems } from "./followup-items";
import { usePageDialogs } from "./page-dialogs";

/** What can be done for the wearer, whichever file is open. */
export const WearerActions = memo(function WearerActions() {
  const { wearerNotes, wearerFiles, filesLoading, setShowNotes } = useWearerSession();
  const { open } = usePageDialogs();
  const comparable = wearerFiles.files.length >= 2;
  return (
    <div className={styles.actions}>
      <Button
        icon={NotebookPen}
        title="Notes du porteur, tous dossiers confondus"
        onClick={() => setShowNotes(true)}
      >
        Notes
        {wearerNotes.length > 0 && (
          <Badge tone="info" className="notes-count">
            {wearerNotes.length}
          </Badge>
        )}
      </Button>
      <ActionMenu
        icon={Wrench}
        title="Photodocumentation, différentielle"
        items={[
          {
            label: "Photodocumentation",
            hint: "Planche de photos à imprimer ou à garder",
            icon: Images,
            disabled: filesLoading,
            onSelect: () => open("photodoc"),
          },
          {
            label: "Différentielle",
            hint: comparable
              ? "Comparer deux topographies du même œil"
              : "Il faut au moins deux dossiers avec topographie",
            icon: Layers,
            disabled: filesLoading || !comparable,
            onSelect: () => open("differential"),
          },
        ]}
      >
        Outils
      </ActionMenu>
      <NewFollowupMenu />
    </div>
  );
});

function NewFollowupMenu() {
  const session = useWearerSession();
  const { selectedFile, filesLoading, fileLabel } = session;
  const { openNewCalcModal } = useIntake();
  const measures = selectedFile
    ? `mesures du ${fileLabel(selectedFile.fileId) ?? "dossier ouvert"}`
    : "kératométrie au clavier";
  return (
    <ActionMenu
      icon={Plus}
      items={[
        { heading: "Calcul" },
        {
          label: "Nouveau calcul",
          hint: `Topographies du poste, ou ${measures}`,
          icon: Calculator,
          onSelect: () => openNewCalcModal(),
        },
        {
          label: "Saisie libre",
          hint: "Lentille portée ou à commander, paramètres saisis à la main",
          icon: PenLine,
          disabled: filesLoading,
          onSelect: () => session.openManualLens(session.selectedWearer?.wearer),
        },
        {
          label: "Adaptation VevUder",
          hint: "Sclérale Norvel, enregistrée sur ce poste",
          icon: CircleDot,
          disabled: filesLoading,
          onSelect: session.createVevuderFile,
        },
        ...followupSection(session),
      ]}
    >
      Nouveau
    </ActionMenu>
  );
}

/** Follow-ups of the worn lenses, or else of the open file's. */
function followupSection(session: WearerSession): MenuEntry[] {
  const { wornLenses, selectedFile: file, canEditValues, fileLabel, filesLoading } = session;
  if (wornLenses.OD || wornLenses.OG) {
    const [renewal, renewalControl, control] = followupItems(session.followupFromWorn, filesLoading);
    const title = "Chaque œil repris de son dossier";
    return [
      "separator",
      { heading: "Lentilles portées" },
      { ...renewal, title },
      { ...renewalControl, title },
      control,
    ];
  }
  if (!file || !canEditValues || !file.eyes.some((eye) => eye.lens)) return [];
  return [
    "separator",
    { heading: `Lentilles du ${fileLabel(file.fileId) ?? "dossier"}` },
    ...followupItems((kind) => session.followupFromFile(file.fileId, kind), filesLoading),
  ];
}
