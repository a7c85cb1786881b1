import type { ReactElement } from "react";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import { type FittingDates, type Visit, type VisitFamily, wearText } from "@/domain/visits";
import { Menu, type MenuEntry, type MenuItem } from "@/ui/Menu";
import styles from "./ConsultMenu.module.css";
import { useFileMenu } from "./file-menu";

export interface VisitTexts {
  visitDates: ReadonlyMap<string, string>;
  fittingDates: FittingDates;
}

interface ConsultMenuProps extends VisitTexts {
  families: readonly VisitFamily[];
  selectedId: string | null;
  onPick(fileId: string): void;
  /** The button that opens it. */
  children: ReactElement;
}

/** The consultations of some families, to choose one from. */
export function ConsultMenu({
  families,
  selectedId,
  visitDates,
  fittingDates,
  onPick,
  children,
}: ConsultMenuProps) {
  const openFileMenu = useFileMenu();

  function itemOf(visit: Visit, root: Visit): MenuItem {
    const isRoot = visit === root;
    return {
      label: (
        <span className={styles.visit} data-root={isRoot}>
          <time>{isRoot ? formatDate(visit.createdAt, DATE_PATTERNS.short) : visitDates.get(visit.id)}</time>{" "}
          <span>
            {visit.label} {!isRoot && <small>{wearText(fittingDates[root.id], visit.createdAt)}</small>}{" "}
            <small>{visit.motif}</small>
          </span>
        </span>
      ),
      checked: visit.id === selectedId,
      onSelect: () => onPick(visit.id),
      onContextMenu: (event) => openFileMenu(event, visit),
    };
  }

  const items = () =>
    families.flatMap(({ root, children }, place): MenuEntry[] => [
      place > 0 && "separator",
      ...[root, ...children].map((visit) => itemOf(visit, root)),
    ]);
  return (
    <Menu items={items} align="start" className={styles.menu}>
      {children}
    </Menu>
  );
}
