import { useState } from "react";
import {
  check_parameter_value,
  type EnteredValues,
  made_range,
  PARAM,
  parameter_choices,
  parameter_groups,
  parameter_label,
  parameter_step_for,
} from "@/domain/lens";
import { decimalsOf, formatNumber, isFiniteNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { Checkbox, Field, Select } from "@/ui/Field";
import { NumberField } from "@/ui/NumberField";
import { MoreParameters } from "../MoreParameters";
import styles from "./free-entry.module.css";

const WHOLE = new Set<string>([PARAM.cylinderAxis, PARAM.cornealAxis]);

interface ParameterFieldsProps {
  side: Side;
  model: string;
  staff: boolean;
  values: EnteredValues;
  onChange(values: EnteredValues): void;
}

/** The parameters of a model: those that define the lens, then the optional ones, folded. */
export function ParameterFields({ side, model, staff, values, onChange }: ParameterFieldsProps) {
  const { main, secondary } = parameter_groups(model, staff);
  const filled = secondary.filter((name) => isFiniteNumber(values[name])).length;
  const fields = (names: string[], required: boolean) => (
    <div className={styles.fields}>
      {names.map((name) => (
        <ParameterField
          key={name}
          {...{ side, model, name, required }}
          value={values[name] ?? null}
          onChange={(value) => onChange({ ...values, [name]: value })}
        />
      ))}
    </div>
  );
  return (
    <>
      {fields(main, true)}
      {secondary.length > 0 && (
        <MoreParameters
          title={joinPresent([
            `Autres paramètres (${secondary.length})`,
            filled > 0 && countLabel(filled, "saisi"),
          ])}
          startsOpen={filled > 0}
        >
          {fields(secondary, false)}
        </MoreParameters>
      )}
    </>
  );
}

interface ParameterFieldProps {
  side: Side;
  model: string;
  name: string;
  required: boolean;
  value: number | null;
  onChange(value: number | null): void;
}

const OTHER = "other";

function ParameterField({ side, model, name, required, value, onChange }: ParameterFieldProps) {
  const [typing, setTyping] = useState(false);
  if (name === PARAM.favor_myopia_control) {
    return (
      <Checkbox
        className={styles.flag}
        checked={value === 1}
        onChange={(checked) => onChange(checked ? 1 : 0)}
      >
        Contrôle de la myopie
      </Checkbox>
    );
  }

  const step = parameter_step_for(model, name);
  // A value the model is not made in is refused by the field itself, which says the range.
  const check = value === null ? null : check_parameter_value(model, name, value);
  const warning = check?.level === "warning" ? check : null;
  const choices = name === PARAM.totalDiameter && !typing ? parameter_choices(model, name) : null;

  // Once typed in, the field stays free, even while its text passes through one of the choices.
  function type(typed: number | null) {
    setTyping(true);
    onChange(typed);
  }

  return (
    <Field
      label={parameter_label(name) + (required ? " *" : "")}
      hint={
        warning && (
          <span className={styles.check} data-tone={warning.level}>
            {warning.message}
          </span>
        )
      }
    >
      {choices && (value === null || choices.includes(value)) ? (
        <Select
          options={[
            { value: "", label: "—" },
            ...choices.map((choice) => ({ value: String(choice), label: formatNumber(choice) })),
            { value: OTHER, label: "Autre valeur…" },
          ]}
          value={String(value ?? "")}
          onChange={(choice) =>
            choice === OTHER ? setTyping(true) : onChange(choice ? Number(choice) : null)
          }
        />
      ) : (
        <NumberField
          // The reason that holds the entry back names the value and its eye, as the calculation's do.
          problemName={`${parameter_label(name)} ${side}`}
          autoFocus={typing}
          step={step}
          decimals={decimalsOf(step)}
          {...made_range(model, name)}
          // Written on the lens and its order to the hundredth, its axes in whole degrees.
          places={2}
          whole={WHOLE.has(name)}
          value={value}
          onChange={type}
        />
      )}
    </Field>
  );
}
