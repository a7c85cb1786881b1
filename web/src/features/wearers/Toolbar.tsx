import { ArrowDown, ArrowUp, LayoutGrid, List } from "lucide-react";
import { type KeyboardEvent, memo, useEffect, useState } from "react";
import type { WearerOrder } from "@/core/commands/wearers";
import { searchProblem, type WearerSearchRow } from "@/domain/wearers/wearer";
import { SearchInput } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Segmented } from "@/ui/Segmented";
import { SORTS } from "./order";
import styles from "./Toolbar.module.css";
import { useWearerDirectory, useWearerSearch } from "./useWearerDirectory";

export const VIEWS = ["cards", "list"] as const;
export type View = (typeof VIEWS)[number];

interface ToolbarProps {
  view: View;
  onView: (view: View) => void;
  onOpenWearer: (wearer: WearerSearchRow) => void;
}

export function Toolbar({ view, onView, onOpenWearer }: ToolbarProps) {
  const { setClientSearch, searchClients, order, setOrder } = useWearerDirectory();
  const { clientSearch, clientResults, clientResultsFor } = useWearerSearch();
  const first = clientResults.at(0);
  const query = clientSearch.trim();
  // The down arrow pressed before the list answers the text typed opens the first wearer of that text once
  // it comes, not the first of the text before, who may be someone else.
  const [downFor, setDownFor] = useState<string | null>(null);

  useEffect(() => {
    if (downFor === null || downFor !== query) return setDownFor(null);
    if (clientResultsFor !== downFor) return;
    setDownFor(null);
    if (first) onOpenWearer(first);
  }, [downFor, query, clientResultsFor, first, onOpenWearer]);

  function handleKey(event: KeyboardEvent) {
    if (event.key === "Enter") void searchClients();
    if (event.key !== "ArrowDown") return;
    if (clientResultsFor !== query) {
      event.preventDefault();
      setDownFor(query);
    } else if (first) {
      event.preventDefault();
      onOpenWearer(first);
    }
  }

  const problem = searchProblem(query);
  return (
    <>
      <div className={styles.toolbar}>
        <SearchInput
          data-wearer-search
          className={styles.search}
          placeholder="Nom ou prénom d'un porteur"
          hint={first && "↓ ouvrir"}
          value={clientSearch}
          onChange={setClientSearch}
          onKeyDown={handleKey}
          aria-invalid={problem !== null || undefined}
        />
        <WearerSortToggle order={order} setOrder={setOrder} />
        <ViewSwitch view={view} onView={onView} />
      </div>
      {problem && <Notice tone="error">{problem}</Notice>}
    </>
  );
}

// The switches take only what they show, so that a keystroke leaves them be.
const ViewSwitch = memo(function ViewSwitch({ view, onView }: Pick<ToolbarProps, "view" | "onView">) {
  return (
    <Segmented
      tabs
      label="Affichage des porteurs"
      value={view}
      onChange={onView}
      options={[
        { value: "cards", label: "Cartes", icon: LayoutGrid },
        { value: "list", label: "Liste", icon: List },
      ]}
    />
  );
});

const WearerSortToggle = memo(function WearerSortToggle({
  order,
  setOrder,
}: {
  order: WearerOrder;
  setOrder: (order: WearerOrder) => void;
}) {
  const options = SORTS.map(({ sort, label, directions }) => {
    const current = sort === order.sort;
    const direction = directions[current && order.reversed ? 1 : 0];
    return {
      value: sort,
      label,
      icon: current ? (order.reversed ? ArrowUp : ArrowDown) : undefined,
      title: current ? `${direction}. Cliquer pour inverser.` : direction,
      "aria-label": `Trier par ${label.toLowerCase()} : ${direction.toLowerCase()}`,
    };
  });
  return (
    <Segmented
      label="Trier les porteurs"
      options={options}
      value={order.sort}
      onChange={(sort) => setOrder({ sort, reversed: false })}
      onClear={() => setOrder({ ...order, reversed: !order.reversed })}
    />
  );
});
