import { Layers, X } from "lucide-react";
import { useState } from "react";
import { countLabel } from "@/domain/text";
import { Avatar } from "@/ui/Avatar";
import { IconButton } from "@/ui/Button";
import { Popover } from "@/ui/Popover";
import styles from "./Popovers.module.css";
import { SidebarButton } from "./SidebarButton";

export interface Parked {
  /** `fileCount` leaves out the follow-ups. */
  wearers: readonly { id: string; lastName: string; firstName: string; fileCount: number }[];
  onRestore: (wearerId: string) => void;
  onRemove: (wearerId: string) => void;
}

type ParkedWearersProps = Parked & { openWearerId: string | null; folded: boolean };

export function ParkedWearers(props: ParkedWearersProps) {
  return props.wearers.length > 0 && <ParkedList {...props} />;
}

function ParkedList({ wearers, onRestore, onRemove, openWearerId, folded }: ParkedWearersProps) {
  const [open, setOpen] = useState(false);
  const tooltip = folded ? `En cours · ${countLabel(wearers.length, "dossier")} mis de côté` : undefined;
  return (
    <Popover
      title="Dossiers mis de côté"
      side="right"
      align="start"
      open={open}
      onOpenChange={setOpen}
      trigger={<SidebarButton icon={Layers} label="En cours" count={wearers.length} title={tooltip} />}
    >
      <ul>
        {wearers.map(({ id, lastName, firstName, fileCount }) => (
          <li key={id} className={styles.parked}>
            <button
              type="button"
              className={styles.row}
              onClick={() => {
                setOpen(false);
                onRestore(id);
              }}
            >
              <Avatar lastName={lastName} firstName={firstName} size={32} />
              <span>
                {lastName} {firstName}
                <small>{id === openWearerId ? "Ouvert" : countLabel(fileCount, "dossier")}</small>
              </span>
            </button>
            <IconButton
              icon={X}
              size="sm"
              label="Retirer de la liste des dossiers mis de côté"
              onClick={() => onRemove(id)}
            />
          </li>
        ))}
      </ul>
    </Popover>
  );
}
