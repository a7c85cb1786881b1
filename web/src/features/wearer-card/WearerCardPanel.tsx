import { useState } from "react";
import { birthAndAge, type Wearer } from "@/domain/wearers/wearer";
import { WearerAvatar, WearerName } from "@/features/wearers";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import { Segmented } from "@/ui/Segmented";
import { CareProducts } from "./CareProducts";
import { GeneralTab } from "./GeneralTab";
import { LensHistory } from "./LensHistory";
import { useWearerCard } from "./useWearerCard";
import styles from "./WearerCardPanel.module.css";

const TABS = [
  { value: "general", label: "Informations" },
  { value: "products", label: "Produits" },
  { value: "timeline", label: "Historique" },
] as const;

interface WearerCardPanelProps {
  wearer: Wearer;
  onClose: () => void;
  onOpenFile: (fileId: string) => void;
}

/** What the fitter keeps of a wearer on this workstation. Give it the wearer's id as `key`. */
export function WearerCardPanel({ wearer, onClose, onOpenFile }: WearerCardPanelProps) {
  const [tab, setTab] = useState<(typeof TABS)[number]["value"]>("general");
  const { card, edit, editable, readError, readAgain } = useWearerCard(wearer);
  return (
    <Dialog
      size="drawer"
      layer="wearer-card"
      className={styles.panel}
      bodyClassName={styles.body}
      title={<Identity wearer={wearer} />}
      onClose={onClose}
    >
      <Segmented tabs label="Rubriques de la fiche" options={TABS} value={tab} onChange={setTab} />
      {readError && (
        <Notice
          tone="error"
          action={
            <Button size="sm" onClick={readAgain}>
              Réessayer
            </Button>
          }
        >
          La fiche n'a pas pu être lue : elle ne peut pas être modifiée.
        </Notice>
      )}
      <fieldset className={styles.tab} disabled={tab !== "timeline" && !editable}>
        {tab === "general" && <GeneralTab card={card} onEdit={edit} />}
        {tab === "products" && <CareProducts card={card} onEdit={edit} />}
        {tab === "timeline" && <LensHistory wearerId={wearer.id} onOpenFile={onOpenFile} />}
      </fieldset>
    </Dialog>
  );
}

function Identity({ wearer }: { wearer: Wearer }) {
  const birth = birthAndAge(wearer.birthDate);
  return (
    <span className={styles.identity}>
      <WearerAvatar wearer={wearer} size={48} />
      <span className={styles.names}>
        <small className={styles.kicker}>Fiche porteur</small>
        <WearerName wearer={wearer} />
        {birth && <small>Naissance : {birth}</small>}
      </span>
    </span>
  );
}
