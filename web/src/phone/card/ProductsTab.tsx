import { useState } from "react";
import { CARD_TEXT_LIMITS, CARE_PRODUCTS, cardTextProblem } from "@/domain/wearers/card";
import { useHeldText } from "@/ui/held-text";
import { Pill } from "../kit/controls";
import { Refused, Section } from "../kit/pieces";
import type { CardEditor } from "./useCard";

const productProblem = cardTextProblem(CARD_TEXT_LIMITS.product);

export const ProductsTab = (editor: CardEditor) =>
  CARE_PRODUCTS.map((product) => <ProductPicker key={product.member} product={product} {...editor} />);

function ProductPicker({ product, card, edit }: CardEditor & { product: (typeof CARE_PRODUCTS)[number] }) {
  const { member, title, options } = product;
  const [typing, setTyping] = useState(false);
  const value = card[member];
  const other = typing || (value !== "" && !options.some((option) => option === value));

  function choose(name: string, free = false) {
    setTyping(free);
    edit({ [member]: name });
  }

  return (
    <Section title={title}>
      <div className="m-wrap">
        {options.map((option) => {
          const chosen = !other && option === value;
          return (
            <Pill key={option} on={chosen} onClick={() => choose(chosen ? "" : option)}>
              {option}
            </Pill>
          );
        })}
        <Pill on={other} onClick={() => choose("", !other)}>
          Autre
        </Pill>
      </div>
      {other && (
        <OtherProduct title={title} autoFocus={typing} kept={value} onTake={(name) => choose(name, true)} />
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

/** A name too long is held in view and never saved. */
function OtherProduct({ title, autoFocus, kept, onTake }: OtherProductProps) {
  const { problem, input } = useHeldText(kept, productProblem, onTake);
  return (
    <>
      <input
        className="m-input"
        autoFocus={autoFocus}
        aria-label={`${title} : autre produit`}
        placeholder="Préciser…"
        {...input}
        onChange={(event) => input.onChange(event.target.value)}
      />
      <Refused problem={problem} />
    </>
  );
}
