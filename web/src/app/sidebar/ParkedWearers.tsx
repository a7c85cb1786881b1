import { Layers, X } from "lucide-react";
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

interface ParkedWearersProps extends Parked {
  openWearerId: string | null;
  folded: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export function ParkedWearers(props: ParkedWearersProps) {
  const { wearers, onRestore, onRemove, openWearerId, folded, open, onOpenChange } = props;
  if (wearers.length === 0) return null;

  function remove(id: string) {
    if (wearers.length === 1) onOpenChange(false);
    onRemove(id);
  }

  const tooltip = folded ? `En cours · ${countLabel(wearers.length, "dossier")} mis de côté` : undefined;
  return (
    <Popover
      title="Dossiers mis de côté"
      side="right"
      align="start"
      open={open}
      onOpenChange={onOpenChange}
      trigger={<SidebarButton icon={Layers} label="En cours" count={wearers.length} title={tooltip} />}
    >
      <ul>
        {wearers.map(({ id, lastName, firstName, fileCount }) => (
          <li key={id} className={styles.parked}>
            <button
              type="button"
              className={styles.row}
              onClick={() => {
                onOpenChange(false);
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
              onClick={() => remove(id)}
            />
          </li>
        ))}
      </ul>
    </Popover>
  );
}
