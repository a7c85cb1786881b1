import {
  formNumber,
  formText,
  REFRACTION_FORM_BOUNDS,
  REFRACTION_KEYS,
  type RefractionForm,
  type RefractionKey,
} from "@/domain/calculation";
import { formatNumber } from "@/domain/numbers";
import { type PerSide, SIDES, type Side } from "@/domain/side";
import { NumberField, type NumberFieldProps } from "@/ui/NumberField";
import { ColumnLabels, EyeRow } from "./EyeRow";
import styles from "./measures.module.css";

// Written to the hundredth wherever they go, the axis in whole degrees, the iris diameter to the hundredth at
// most as the wearer's card keeps it: a value finer than that is refused.
const POWER = { step: 0.25, signed: true, placeholder: "0,00", places: 2 };

const FIELDS: Record<RefractionKey, { label: string; input: Partial<NumberFieldProps> }> = {
  sphere: { label: "Sph", input: POWER },
  cylinder: { label: "Cyl", input: POWER },
  axis: { label: "Axe", input: { step: 1, decimals: 0, whole: true, placeholder: "0" } },
  addition: { label: "Add", input: POWER },
  hvid: { label: "DIV 30°", input: { step: 0.1, decimals: 1, places: 2, placeholder: "11,5" } },
};

interface RefractionInputsProps {
  /** Left out where the form stands under a title of its own. */
  title?: string;
  od: RefractionForm;
  og: RefractionForm;
  onChange(side: Side, form: RefractionForm): void;
  /** For a form saved as it is typed: a refused value stays on its field and is never handed on. */
  holdRefused?: boolean;
  /** Narrower ranges than the form's, for a form whose values go where they are held to them. */
  bounds?: Partial<Record<RefractionKey, { min: number; max: number }>>;
  /** For a form whose lenses are calculated: the iris diameter they take when the field is left empty. */
  irisDefault?: number;
  /**
   * The iris diameter of each eye that the form starts from, as its file keeps it: taken whatever its
   * decimals, where one typed is to the hundredth.
   */
  irisGiven?: PerSide<number | null>;
}

/** The spectacle refraction and the iris diameter of both eyes. Fields are named as in "Sph OD". */
export function RefractionInputs({
  title,
  od,
  og,
  onChange,
  holdRefused,
  bounds,
  irisDefault,
  irisGiven,
}: RefractionInputsProps) {
  const forms = { OD: od, OG: og };
  const placeholders: Partial<Record<RefractionKey, string>> =
    irisDefault === undefined ? {} : { hvid: formatNumber(irisDefault, 1) };
  return (
    <div className={styles.form}>
      {title && <h3>{title}</h3>}
      <ColumnLabels labels={REFRACTION_KEYS.map((key) => FIELDS[key].label)} />
      {SIDES.map((side) => (
        <EyeRow key={side} side={side}>
          {REFRACTION_KEYS.map((key) => (
            <NumberField
              key={key}
              aria-label={`${FIELDS[key].label} ${side}`}
              {...FIELDS[key].input}
              placeholder={placeholders[key] ?? FIELDS[key].input.placeholder}
              {...(bounds?.[key] ?? REFRACTION_FORM_BOUNDS[key])}
              holdRefused={holdRefused}
              accepted={key === "hvid" ? irisGiven?.[side] : undefined}
              value={formNumber(forms[side][key])}
              onChange={(value) => onChange(side, { ...forms[side], [key]: formText(value) })}
            />
          ))}
        </EyeRow>
      ))}
    </div>
  );
}
