import { useState } from "react";
import { CARE_PRODUCTS, type WearerCard } from "@/domain/wearers/card";
import { TextInput } from "@/ui/Field";
import { Section } from "@/ui/Page";
import { Segmented } from "@/ui/Segmented";
import type { EditCard } from "./useWearerCard";

const OTHER = "Autre";

export function CareProducts({ card, onEdit }: { card: WearerCard; onEdit: EditCard }) {
  return CARE_PRODUCTS.map(({ member, ...group }) => (
    <ProductGroup
      key={member}
      {...group}
      value={card[member]}
      onChange={(name) => onEdit({ [member]: name })}
    />
  ));
}

interface ProductGroupProps {
  title: string;
  options: readonly string[];
  value: string;
  onChange: (value: string) => void;
}

function ProductGroup({ title, options, value, onChange }: ProductGroupProps) {
  const [opened, setOpened] = useState(false);
  const other = opened || (value !== "" && !options.includes(value));
  const chosen = other ? OTHER : value;

  function set(product: string, free: boolean) {
    setOpened(free);
    onChange(product);
  }

  const chips = [
    ...options.map((name) => ({
      value: name,
      label: name,
      title: name === chosen ? "Cliquer pour retirer ce produit" : undefined,
    })),
    { value: OTHER, label: OTHER, title: other ? undefined : "Un autre produit, à préciser" },
  ];
  return (
    <Section title={title}>
      <Segmented
        look="chips"
        label={title}
        options={chips}
        value={chosen}
        onChange={(chip) => (chip === OTHER ? set("", true) : set(chip, false))}
        onClear={() => set("", false)}
      />
      {other && (
        <TextInput
          autoFocus={opened}
          aria-label={`${title} : autre produit`}
          placeholder="Nom du produit…"
          value={value}
          onChange={(name) => set(name, true)}
        />
      )}
    </Section>
  );
}
