import type { ComponentProps } from "react";
import {
  color_label,
  type MaterialChoice,
  type MaterialOffer,
  material_and_color_label,
  material_label,
} from "@/domain/lens";
import { OptionGroup, Select } from "@/ui/Field";

interface MaterialSelectProps extends Omit<ComponentProps<"select">, "value" | "onChange" | "color"> {
  offers: readonly MaterialOffer[];
  material: string | null | undefined;
  color: string | null | undefined;
  onChange(choice: MaterialChoice): void;
}

const keyOf = (material?: string | null, color?: string | null) => `${material} ${color}`;

/** A material and its tint in one choice. A pair that is not offered is shown, and cannot be chosen again. */
export function MaterialSelect({ offers, material, color, onChange, ...select }: MaterialSelectProps) {
  const choices = new Map(
    offers.flatMap(({ material, colors }) =>
      colors.map((color) => [keyOf(material, color), { material, color }]),
    ),
  );
  const current = keyOf(material, color);

  function choose(key: string) {
    const choice = choices.get(key);
    if (choice) onChange(choice);
  }

  return (
    <Select {...select} value={current} onChange={choose}>
      {!choices.has(current) && (
        <option value={current} disabled>
          {material_and_color_label(material, color) ?? "Matériau à choisir"}
        </option>
      )}
      {offers.map(({ material, colors }) => (
        <OptionGroup
          key={material}
          label={material_label(material)}
          options={colors.map((color) => ({
            value: keyOf(material, color),
            label: `${material_label(material)} · ${color_label(color)}`,
          }))}
        />
      ))}
    </Select>
  );
}
