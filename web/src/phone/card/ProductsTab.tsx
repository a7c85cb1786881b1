import { useState } from "react";
import { CARD_TEXT_LIMITS, CARE_PRODUCTS, cardTextProblem } from "@/domain/wearers/card";
import { Pill } from "../kit/controls";
import { HeldField, Section } from "../kit/pieces";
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
        <HeldField
          className="m-input"
          autoFocus={typing}
          aria-label={`${title} : autre produit`}
          placeholder="Préciser…"
          kept={value}
          problemOf={productProblem}
          onTake={(name) => choose(name, true)}
        />
      )}
    </Section>
  );
}
