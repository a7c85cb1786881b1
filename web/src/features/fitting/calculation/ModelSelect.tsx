import { useState } from "react";
import { calculableModelsOf, type LensFamily, type ModelSuggestions, model_label } from "@/domain/lens";
import { OptionGroup, Select } from "@/ui/Field";
import parts from "../parts.module.css";

const AUTO = "auto";
const SHOW_ALL = "all";

const OTHERS: Record<LensFamily, string> = {
  orthok: "Autres ortho-K",
  rigid: "Autres rigides",
  soft: "Autres souples",
};

function autoHint({ models, treeSuccess }: ModelSuggestions): string {
  if (!treeSuccess) return "Mesures incomplètes pour l'arbre de décision : modèles non triés.";
  return models.length === 0
    ? "L'arbre ne propose aucun modèle calculable : choisissez-le."
    : "Comme sur le serveur : 1er modèle proposé par l'arbre de décision.";
}

interface ModelSelectProps {
  family: LensFamily;
  suggestions: ModelSuggestions;
  /** Null leaves the choice to the decision tree. */
  value: string | null;
  onChange(model: string | null): void;
}

/** The models that the decision tree proposes and, on demand, the rest of the family. */
export function ModelSelect({ family, suggestions, value, onChange }: ModelSelectProps) {
  const [askedForAll, setAskedForAll] = useState(false);
  const { models, treeSuccess } = suggestions;

  // The chosen model is listed even when it cannot be computed, as a file's own model may not be.
  const all = new Set([...calculableModelsOf(family).map(({ id }) => id), ...(value ? [value] : [])]);
  const others = [...all].filter((id) => !models.includes(id));
  const folded = treeSuccess && models.length > 0 && !askedForAll;
  const shown = folded ? others.filter((id) => id === value) : others;

  function choose(choice: string) {
    if (choice === SHOW_ALL) setAskedForAll(true);
    else onChange(choice === AUTO ? null : choice);
  }

  return (
    <div>
      <Select aria-label="Modèle" value={value ?? AUTO} onChange={choose}>
        <option value={AUTO}>Choix de Orvane : {models[0] ? model_label(models[0]) : "aucun modèle"}</option>
        <OptionGroup
          label={treeSuccess ? "Proposés par l'arbre de décision" : "Tous les modèles (arbre incomplet)"}
          options={models.map((id, rank) => ({
            value: id,
            label: treeSuccess ? `${rank + 1}. ${model_label(id)}` : model_label(id),
          }))}
        />
        <OptionGroup
          label={OTHERS[family]}
          options={shown.map((id) => ({ value: id, label: model_label(id) }))}
        />
        {shown.length < others.length && (
          <option value={SHOW_ALL}>Afficher tous les modèles ({others.length} non proposés)…</option>
        )}
      </Select>
      {value === null && <p className={parts.hint}>{autoHint(suggestions)}</p>}
    </div>
  );
}
