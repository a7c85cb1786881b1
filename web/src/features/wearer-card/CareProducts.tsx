import { useState } from "react";
import { CARD_TEXT_LIMITS, CARE_PRODUCTS, type WearerCard } from "@/domain/wearers/card";
import { FieldError, TextInput } from "@/ui/Field";
import { useLimitedText } from "@/ui/limited-text";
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
        <OtherProduct title={title} autoFocus={opened} kept={value} onTake={(name) => set(name, true)} />
      )}
    </Section>
  );
}

interface OtherProductProps {
  title: string;
  autoFocus: boolean;
  kept: string;
  onTake: (name: string) => void;
}

/** A name too long is never saved: the card keeps the name it had. */
function OtherProduct({ title, autoFocus, kept, onTake }: OtherProductProps) {
  const { problem, field } = useLimitedText(title, kept, CARD_TEXT_LIMITS.product, onTake);
  return (
    <>
      <TextInput
        autoFocus={autoFocus}
        aria-label={`${title} : autre produit`}
        placeholder="Nom du produit…"
        {...field}
      />
      <FieldError>{problem}</FieldError>
    </>
  );
}
