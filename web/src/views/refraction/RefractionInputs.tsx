import { parseNumber } from "@/domain/numbers";
import { SIDE_LABELS, type Side } from "@/domain/side";
import type { RefractionTexts } from "@/domain/wearers/card";
import { SideTag } from "@/ui/Badge";
import { Field } from "@/ui/Field";
import { NumberField } from "@/ui/NumberField";
import styles from "./RefractionInputs.module.css";

const POWER = { step: 0.25, signed: true, placeholder: "0.00" };

const FIELDS = [
  { member: "sphere", label: "Sph", input: POWER },
  { member: "cylinder", label: "Cyl", input: POWER },
  { member: "axis", label: "Axe", input: { step: 1, min: 0, max: 180, decimals: 0, placeholder: "0" } },
  { member: "addition", label: "Add", input: POWER },
  { member: "hvid", label: "DIV 30°", input: { decimals: 1, placeholder: "11.5" } },
] as const;

interface RefractionInputsProps {
  side: Side;
  value: RefractionTexts;
  /** A number comes back with a decimal point, whatever was typed. */
  onChange: (value: RefractionTexts) => void;
}

/** The spectacle refraction and the visible iris diameter of one eye, on as many rows as its width calls for. */
export function RefractionInputs({ side, value, onChange }: RefractionInputsProps) {
  return (
    <fieldset className={styles.eye} data-side={side} aria-label={SIDE_LABELS[side]}>
      <SideTag side={side} />
      <div className={styles.fields}>
        {FIELDS.map(({ member, label, input }) => (
          <Field key={member} label={label}>
            <NumberField
              {...input}
              value={parseNumber(value[member])}
              onChange={(number) => onChange({ ...value, [member]: String(number ?? "") })}
            />
          </Field>
        ))}
      </div>
    </fieldset>
  );
}
