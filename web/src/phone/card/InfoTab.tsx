import { Fragment, useState } from "react";
import { REFRACTION_FORM_BOUNDS, type RefractionKey } from "@/domain/calculation";
import { parseNumber, plainNumberText } from "@/domain/numbers";
import { SIDES } from "@/domain/side";
import { CARD_TEXT_LIMITS, cardTextProblem, emailProblem } from "@/domain/wearers/card";
import { useHeldText } from "@/ui/held-text";
import { namedProblem, numberProblem, UNDER_WAY } from "@/ui/NumberField";
import { EyeTag, HeldField, Refused, Section } from "../kit/pieces";
import type { CardEditor } from "./useCard";

const CONTACTS = [
  { member: "phone", label: "Téléphone", type: "tel", problemOf: cardTextProblem(CARD_TEXT_LIMITS.phone) },
  { member: "email", label: "E-mail", type: "email", problemOf: emailProblem },
  {
    member: "practitioner",
    label: "Praticien référent",
    type: "text",
    placeholder: "Dr…",
    problemOf: cardTextProblem(CARD_TEXT_LIMITS.practitioner),
  },
] as const;

const notesProblem = cardTextProblem(CARD_TEXT_LIMITS.notes);

/** How a value is written: powers to the hundredth and the axis in whole degrees, as the desktop's card. */
interface Written {
  decimals: number;
  places?: number;
  whole?: boolean;
}

const POWER: Written = { decimals: 2, places: 2 };

/** A refraction text as the fitter reads it, with a decimal comma: the card keeps it with a point. */
const shownText = (text: string): string => text.replace(".", ",");

const COLUMNS: { key: RefractionKey; label: string; placeholder: string; written: Written }[] = [
  { key: "sphere", label: "Sph", placeholder: "0.00", written: POWER },
  { key: "cylinder", label: "Cyl", placeholder: "0.00", written: POWER },
  { key: "axis", label: "Axe", placeholder: "0", written: { decimals: 0, whole: true } },
  { key: "addition", label: "Add", placeholder: "—", written: POWER },
  { key: "hvid", label: "DIV", placeholder: "11.5", written: { decimals: 1, places: 2 } },
];

/**
 * Why a refraction text is refused: the ranges of the desktop's card. Null when it is taken, and while a
 * sign or a point alone is being typed.
 */
function refractionProblem(
  key: RefractionKey,
  written: Written,
  text: string,
  typing: boolean,
): string | null {
  if (typing && UNDER_WAY.test(text)) return null;
  const { min, max } = REFRACTION_FORM_BOUNDS[key];
  return numberProblem(text, parseNumber(text), { min, max, ...written, signed: min < 0 });
}

export function InfoTab({ card, edit }: CardEditor) {
  const notes = useHeldText(card.notes, notesProblem, (text) => edit({ notes: text }));
  // What was typed and refused, or is a number on its way, by field: it stays in view and is never saved.
  const [refused, setRefused] = useState<Record<string, string>>({});
  const [typing, setTyping] = useState<string | null>(null);
  const problems: string[] = [];
  return (
    <>
      <Section title="Coordonnées">
        {CONTACTS.map(({ member, label, problemOf, ...field }) => (
          <HeldField
            key={member}
            label={label}
            {...field}
            kept={card[member]}
            problemOf={problemOf}
            onTake={(text) => edit({ [member]: text })}
          />
        ))}
      </Section>
      <Section title="Réfraction initiale">
        <div className="m-refraction">
          <span />
          {COLUMNS.map(({ label }) => (
            <span key={label} className="m-note">
              {label}
            </span>
          ))}
          {SIDES.map((side) => {
            const member = `refraction${side}` as const;
            return (
              <Fragment key={side}>
                <EyeTag side={side} />
                {COLUMNS.map(({ key, label, placeholder, written }) => {
                  const name = `${label} ${side}`;
                  const text = refused[name] ?? shownText(card[member][key]);
                  const problem = refractionProblem(key, written, text, typing === name);
                  if (problem) problems.push(namedProblem(name, text, problem));
                  return (
                    <input
                      key={key}
                      className="m-input"
                      inputMode="decimal"
                      aria-label={name}
                      aria-invalid={problem !== null || undefined}
                      placeholder={placeholder}
                      value={text}
                      onFocus={() => setTyping(name)}
                      onBlur={() => setTyping(null)}
                      onChange={(event) => {
                        const typed = event.target.value;
                        const held = refractionProblem(key, written, typed, false) !== null;
                        setRefused(({ [name]: _former, ...others }) =>
                          held ? { ...others, [name]: typed } : others,
                        );
                        // Saved as it was read, the blanks around its sign and point left out: "− 2,5" is kept as "-2.5".
                        if (!held) edit({ [member]: { ...card[member], [key]: plainNumberText(typed) } });
                      }}
                    />
                  );
                })}
              </Fragment>
            );
          })}
        </div>
        {problems.map((problem) => (
          <Refused key={problem} problem={problem} />
        ))}
      </Section>
      <Section title="Notes">
        <textarea
          className="m-input"
          aria-label="Note libre"
          placeholder="Note libre…"
          rows={4}
          {...notes.input}
          onChange={(event) => notes.input.onChange(event.target.value)}
        />
        <Refused problem={notes.problem} />
      </Section>
    </>
  );
}
