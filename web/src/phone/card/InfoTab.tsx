import { Fragment, useState } from "react";
import { REFRACTION_FORM_BOUNDS, type RefractionKey } from "@/domain/calculation";
import { parseNumber } from "@/domain/numbers";
import { SIDES } from "@/domain/side";
import { emailProblem } from "@/domain/wearers/card";
import { useHeldText } from "@/ui/held-text";
import { namedProblem, numberProblem, UNDER_WAY } from "@/ui/NumberField";
import { EyeTag, Section } from "../kit/pieces";
import type { CardEditor } from "./useCard";

const CONTACTS = [
  { member: "phone", label: "Téléphone", type: "tel" },
  { member: "email", label: "E-mail", type: "email" },
  { member: "practitioner", label: "Praticien référent", type: "text", placeholder: "Dr…" },
] as const;

/** How a value is written: powers to the hundredth and the axis in whole degrees, as the desktop's card. */
interface Written {
  decimals: number;
  places?: number;
  whole?: boolean;
}

const POWER: Written = { decimals: 2, places: 2 };

const COLUMNS: { key: RefractionKey; label: string; placeholder: string; written: Written }[] = [
  { key: "sphere", label: "Sph", placeholder: "0.00", written: POWER },
  { key: "cylinder", label: "Cyl", placeholder: "0.00", written: POWER },
  { key: "axis", label: "Axe", placeholder: "0", written: { decimals: 0, whole: true } },
  { key: "addition", label: "Add", placeholder: "—", written: POWER },
  { key: "hvid", label: "DIV", placeholder: "11.5", written: { decimals: 1 } },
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
  // What was typed and refused, or is a number on its way, by field: it stays in view and is never saved.
  const [refused, setRefused] = useState<Record<string, string>>({});
  const [typing, setTyping] = useState<string | null>(null);
  const problems: string[] = [];
  return (
    <>
      <Section title="Coordonnées">
        {CONTACTS.map(({ member, label, ...input }) =>
          member === "email" ? (
            <EmailField key={member} label={label} {...input} card={card} edit={edit} />
          ) : (
            <label key={member} className="m-field">
              {label}
              <input
                {...input}
                value={card[member]}
                onChange={(event) => edit({ [member]: event.target.value })}
              />
            </label>
          ),
        )}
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
                  const text = refused[name] ?? card[member][key];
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
                        const typed = event.target.value.replace(",", ".");
                        const held = refractionProblem(key, written, typed, false) !== null;
                        setRefused(({ [name]: _former, ...others }) =>
                          held ? { ...others, [name]: typed } : others,
                        );
                        if (!held) edit({ [member]: { ...card[member], [key]: typed } });
                      }}
                    />
                  );
                })}
              </Fragment>
            );
          })}
        </div>
        {problems.map((problem) => (
          <p key={problem} className="m-refused" role="alert">
            {problem}
          </p>
        ))}
      </Section>
      <Section title="Notes">
        <textarea
          className="m-input"
          aria-label="Note libre"
          placeholder="Note libre…"
          rows={4}
          value={card.notes}
          onChange={(event) => edit({ notes: event.target.value })}
        />
      </Section>
    </>
  );
}

/** An e-mail that is no address is held in view as a refraction is, and never saved. */
function EmailField({ label, card, edit, ...field }: CardEditor & { label: string; type: string }) {
  const { problem, input } = useHeldText(card.email, emailProblem, (email) => edit({ email }));
  return (
    <>
      <label className="m-field">
        {label}
        <input {...field} {...input} onChange={(event) => input.onChange(event.target.value)} />
      </label>
      {problem && (
        <p className="m-refused" role="alert">
          {problem}
        </p>
      )}
    </>
  );
}
