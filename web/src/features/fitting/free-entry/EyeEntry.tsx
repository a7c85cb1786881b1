import { Copy } from "lucide-react";
import { chooseEntryModel, entryProblems, type LensEntry, materialSourceOf } from "@/domain/calculation";
import { catalogue_by_family, type MaterialContext, model_label, offered } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { Button } from "@/ui/Button";
import { Field } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { MaterialSelect } from "../MaterialSelect";
import parts from "../parts.module.css";
import styles from "./free-entry.module.css";
import { ModelPicker } from "./ModelPicker";
import { ParameterFields } from "./ParameterFields";

interface EyeEntryProps {
  side: Side;
  entry: LensEntry;
  context: MaterialContext;
  /** Shown while the eye has no type. */
  untypedText: string;
  onChange(entry: LensEntry): void;
  /** Given when the right eye has a lens to take over. */
  onCopyRight?: () => void;
}

/** One eye of the free entry: model, material and parameters, and what keeps them from being saved. */
export function EyeEntry({ side, entry, context, untypedText, onChange, onCopyRight }: EyeEntryProps) {
  const { family, model } = entry;
  const staff = context.staff ?? false;
  const problems = entryProblems(entry, staff);
  return (
    <>
      {(family || onCopyRight) && (
        <div className={styles.model}>
          {family && (
            <ModelPicker
              label={`Modèle ${side}`}
              placeholder="Choisir le modèle…"
              choices={catalogue_by_family(family)}
              value={model}
              onChange={(chosen) => onChange(chooseEntryModel(entry, chosen, side, context))}
            />
          )}
          {onCopyRight && (
            <Button
              variant="text"
              icon={Copy}
              title="Même modèle, matériau et paramètres que l'œil droit"
              onClick={onCopyRight}
            >
              Reprendre l'œil droit
            </Button>
          )}
        </div>
      )}
      {model ? (
        <>
          <MaterialField model={model} entry={entry} onChange={onChange} />
          <ParameterFields
            key={model}
            side={side}
            model={model}
            staff={staff}
            values={entry.values}
            onChange={(values) => onChange({ ...entry, values })}
          />
        </>
      ) : (
        <p className={parts.placeholder}>{family ? "Choisissez le modèle de la lentille." : untypedText}</p>
      )}
      {problems.length > 0 && (
        <Notice tone="warning">
          {problems.map((problem) => (
            <p key={problem}>{problem}</p>
          ))}
        </Notice>
      )}
    </>
  );
}

function MaterialField({
  model,
  entry,
  onChange,
}: { model: string } & Pick<EyeEntryProps, "entry" | "onChange">) {
  const source = materialSourceOf(model);
  const offers = offered(source, entry.material);
  if (offers.length === 0) {
    return (
      <Notice>
        Pas de matériau commandable connu pour ce modèle : enregistrement sur ce poste seulement.
      </Notice>
    );
  }
  const borrowed = source !== model && `ceux du ${model_label(source)}, Orvane n'en a pas pour ce modèle`;
  return (
    <Field label={joinPresent(["Matériau · teinte", borrowed])}>
      <MaterialSelect
        offers={offers}
        material={entry.material}
        color={entry.color}
        onChange={(choice) => onChange({ ...entry, ...choice })}
      />
    </Field>
  );
}
