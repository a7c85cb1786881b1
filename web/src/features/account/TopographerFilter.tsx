import { countLabel } from "@/domain/text";
import { Button } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { Checkbox } from "@/ui/Field";
import { Card } from "@/ui/Page";
import styles from "./AccountPage.module.css";

export interface TopographerChoice {
  allTopographers: readonly { id: string; name: string }[];
  /** None means no filter. */
  selectedTopographers: readonly string[];
  saveTopographerPrefs: (ids: readonly string[]) => unknown;
  toggleTopographer: (id: string) => unknown;
}

export function TopographerFilter(choice: TopographerChoice) {
  const { allTopographers: all, selectedTopographers: selected, saveTopographerPrefs: save } = choice;
  return (
    <Card
      title="Mes topographes"
      actions={
        <>
          <Button variant="text" size="sm" onClick={() => save(all.map(({ id }) => id))}>
            Tout sélectionner
          </Button>
          <Button variant="text" size="sm" onClick={() => save([])}>
            Aucun filtre
          </Button>
        </>
      }
    >
      <p className={styles.hint}>
        {selected.length === 0
          ? "Aucun filtre : les exports de tous les appareils sont proposés à l'import."
          : `Seuls les exports de ${countLabel(selected.length, "appareil")} sont proposés à l'import.`}
      </p>
      <div className={styles.topographers}>
        {all.map(({ id, name }) => (
          <Checkbox
            key={id}
            className={cx(styles.topographer, selected.includes(id) && styles.chosen)}
            checked={selected.includes(id)}
            onChange={() => choice.toggleTopographer(id)}
          >
            {name}
          </Checkbox>
        ))}
      </div>
    </Card>
  );
}
