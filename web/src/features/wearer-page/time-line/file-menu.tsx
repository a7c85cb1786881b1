import { CalendarCog, Pencil, Plus, ScanEye, Trash2 } from "lucide-react";
import { type MouseEvent, type ReactNode, useCallback, useState } from "react";
import { requiredContext } from "@/core/context";
import {
  isCalculationKind,
  isLocalControl,
  isRenamable,
  isVevuderKind,
  type LocalKind,
  type Visit,
} from "@/domain/visits";
import { useWearerSession, type WearerSession } from "@/features/session";
import { MenuAt, type MenuEntry } from "@/ui/Menu";
import { followupItems } from "../followup-items";

const REMOVAL_LABELS: Partial<Record<LocalKind, string>> = {
  vevuder: "Supprimer cette adaptation VevUder",
  "vevuder-control": "Supprimer ce contrôle VevUder",
  calcul: "Supprimer ce calcul local",
  saisie: "Supprimer cette saisie libre",
};

function itemsOf(visit: Visit, session: WearerSession): MenuEntry[] {
  const { id, local, kind } = visit;
  const own: MenuEntry[] = [
    isRenamable(visit) && {
      label: "Renommer le dossier",
      icon: Pencil,
      onSelect: () => session.setRenamingFileId(id),
    },
    isLocalControl(visit) && {
      label: "Titre, date et motif",
      icon: CalendarCog,
      onSelect: () => session.editControl(id),
    },
    isLocalControl(visit) && {
      label: "Nouveau contrôle, mêmes lentilles",
      icon: Plus,
      onSelect: () => session.nextControl(id),
    },
    isVevuderKind(kind) && {
      label: "Contrôler la lentille commandée",
      icon: ScanEye,
      onSelect: () => session.createVevuderControl(id),
    },
  ];
  const followups: MenuEntry[] = [
    { heading: "Nouveau suivi local · mêmes lentilles" },
    ...followupItems((asked) => session.followupFromFile(id, asked)).reverse(),
  ];
  const removal: MenuEntry = local && {
    label: REMOVAL_LABELS[kind ?? "control"] ?? "Supprimer ce suivi local",
    icon: Trash2,
    danger: true,
    onSelect: () => session.removeLocalFile(id),
  };
  return [own, !local || isCalculationKind(kind) ? followups : [], [removal]]
    .filter((group) => group.some(Boolean))
    .flatMap((group, place): MenuEntry[] => [place > 0 && "separator", ...group]);
}

const [FileMenuContext, useFileMenu] =
  requiredContext<(event: MouseEvent, visit: Visit) => void>("useFileMenu");

/** Gives the function that opens a consultation's menu at the pointer. */
export { useFileMenu };

export function FileMenuProvider({ children }: { children: ReactNode }) {
  const session = useWearerSession();
  const [menu, setMenu] = useState<{ x: number; y: number; visit: Visit } | null>(null);
  const open = useCallback((event: MouseEvent, visit: Visit) => {
    event.preventDefault();
    setMenu({ x: event.clientX, y: event.clientY, visit });
  }, []);
  return (
    <FileMenuContext value={open}>
      {children}
      {menu && (
        <MenuAt
          key={`${menu.x} ${menu.y}`}
          x={menu.x}
          y={menu.y}
          items={itemsOf(menu.visit, session)}
          onClose={() => setMenu(null)}
        />
      )}
    </FileMenuContext>
  );
}
