import { Fragment } from "react";
import { SIDES } from "@/domain/side";
import { EyeTag, Section } from "../kit/pieces";
import type { CardEditor } from "./useCard";

const CONTACTS = [
  { member: "phone", label: "Téléphone", type: "tel" },
  { member: "email", label: "E-mail", type: "email" },
  { member: "practitioner", label: "Praticien référent", type: "text", placeholder: "Dr…" },
] as const;

const COLUMNS = [
  { key: "sphere", label: "Sph", placeholder: "0.00" },
  { key: "cylinder", label: "Cyl", placeholder: "0.00" },
  { key: "axis", label: "Axe", placeholder: "0" },
  { key: "addition", label: "Add", placeholder: "—" },
  { key: "hvid", label: "DIV", placeholder: "11.5" },
] as const;

export function InfoTab({ card, edit }: CardEditor) {
  return (
    <>
      <Section title="Coordonnées">
        {CONTACTS.map(({ member, label, ...input }) => (
          <label key={member} className="m-field">
            {label}
            <input
              {...input}
              value={card[member]}
              onChange={(event) => edit({ [member]: event.target.value })}
            />
          </label>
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
                {COLUMNS.map(({ key, label, placeholder }) => (
                  <input
                    key={key}
                    className="m-input"
                    aria-label={`${label} ${side}`}
                    placeholder={placeholder}
                    value={card[member][key]}
                    onChange={(event) =>
                      edit({ [member]: { ...card[member], [key]: event.target.value.replace(",", ".") } })
                    }
                  />
                ))}
              </Fragment>
            );
          })}
        </div>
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
