import { useState } from "react";
import {
  chooseEntryFamily,
  copyRightEntry,
  EMPTY_ENTRY,
  type EntryTarget,
  entryProblems,
  type LensEntry,
  platformRefusal,
} from "@/domain/calculation";
import { type BySide, bySide, SIDES, type Side } from "@/domain/side";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { EyeColumns } from "../EyeColumns";
import parts from "../parts.module.css";
import { useSaving } from "../useSaving";
import { EyeEntry } from "./EyeEntry";
import styles from "./free-entry.module.css";

interface FreeEntryDialogProps {
  wearerName: string;
  /** Read once, when the dialog opens. */
  initial: Partial<BySide<Partial<LensEntry>>>;
  /** The user is of the maker's staff. */
  tavrelis: boolean;
  wearer: { child: boolean; presbyopic: BySide<boolean> };
  online: boolean;
  editing: boolean;
  /** Back to the calculation that this entry replaced. */
  onBack?: () => void;
  onCancel(): void;
  /** The dialog waits for it, and stays open until its owner closes it. */
  onSave(entries: BySide<LensEntry>, target: EntryTarget): unknown;
}

const NO_TYPE =
  "Choisissez le type de lentille ci-dessus (Ortho-K, Rigide ou Souple), puis son modèle et ses paramètres.";
const NO_MODEL = "Choisissez d'abord le type et le modèle d'au moins une lentille";

/** Lenses typed by hand and checked against what the laboratory can make. Nothing is computed. */
export function FreeEntryDialog(props: FreeEntryDialogProps) {
  const { tavrelis: staff, wearer, editing, onBack, onCancel } = props;
  const [entries, setEntries] = useState(() =>
    bySide((side) => ({ ...EMPTY_ENTRY, ...props.initial[side] })),
  );
  const { saving, save } = useSaving<EntryTarget>();
  const { problems, report } = useFieldProblems();

  const contextOf = (side: Side) => ({ child: wearer.child, presbyopic: wearer.presbyopic[side], staff });
  const copyRight = () => setEntries({ ...entries, OG: copyRightEntry(entries.OD, contextOf("OG")) });

  const hasModel = SIDES.some((side) => entries[side].model);
  // What keeps a lens from being made: a missing or impossible parameter, named with its eye.
  const unsound =
    SIDES.flatMap((side) =>
      entryProblems(entries[side], staff).map((problem) => `${side} : ${problem}`),
    )[0] ?? null;
  const sound = hasModel && unsound === null;
  const refusal = platformRefusal(entries, props.online);
  const refused = problems[0] ?? null;
  const saveButton = (target: EntryTarget, title?: string) => ({
    title: hasModel ? (refused ?? unsound ?? title) : NO_MODEL,
    disabled: !sound || refused !== null || saving !== null || (target === "orvane" && refusal !== null),
    busy: saving === target,
    onClick: () => save(target, () => props.onSave(entries, target)),
  });

  return (
    <Dialog
      size="xl"
      title={editing ? "Modifier la saisie libre" : "Saisie libre"}
      subtitle={`${props.wearerName} · lentille déjà portée ou à commander : modèle du catalogue Orvane, paramètres saisis à la main, rien n'est calculé.`}
      bodyClassName={styles.body}
      onClose={() => saving || onCancel()}
      footer={
        <>
          {onBack && (
            <Button
              variant="text"
              title="Revenir au nouveau calcul (mesures, puis lentilles calculées)"
              disabled={saving !== null}
              onClick={onBack}
            >
              ← Calculer plutôt
            </Button>
          )}
          <div className={parts.footnote}>
            <span className={parts.hint}>
              * obligatoire. Valeurs hors fabrication refusées, valeurs inhabituelles signalées (seuils de
              Orvane).
            </span>
          </div>
          <Button disabled={saving !== null} onClick={onCancel}>
            Annuler
          </Button>
          {editing ? (
            <Button variant="primary" {...saveButton("local")}>
              {saving ? "Enregistrement…" : "Enregistrer"}
            </Button>
          ) : (
            <>
              <Button {...saveButton("local", "Dossier « Saisie libre » sur ce poste, rien n'est envoyé")}>
                {saving === "local" ? "Enregistrement…" : "Enregistrer sur ce poste"}
              </Button>
              <Button
                variant="primary"
                {...saveButton(
                  "orvane",
                  refusal ?? "Nouveau dossier Orvane avec ces lentilles, enregistrées telles quelles",
                )}
              >
                {saving === "orvane" ? "Création…" : "Créer sur Orvane"}
              </Button>
            </>
          )}
        </>
      }
    >
      <FieldProblems report={report}>
        <EyeColumns
          eyes={entries}
          disabled={saving !== null}
          onFamily={(side, family) => setEntries(chooseEntryFamily(entries, side, family))}
        >
          {(side) => (
            <EyeEntry
              side={side}
              entry={entries[side]}
              context={contextOf(side)}
              untypedText={entries.OD.family || entries.OG.family ? "Pas de lentille pour cet œil." : NO_TYPE}
              onChange={(entry) => setEntries({ ...entries, [side]: entry })}
              onCopyRight={side === "OG" && entries.OD.model ? copyRight : undefined}
            />
          )}
        </EyeColumns>
      </FieldProblems>
    </Dialog>
  );
}
