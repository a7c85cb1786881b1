import { CARD_TEXT_LIMITS, cardTextProblem, emailProblem, type WearerCard } from "@/domain/wearers/card";
import { Field, TextArea, TextInput } from "@/ui/Field";
import { useHeldText } from "@/ui/held-text";
import { Notice } from "@/ui/Notice";
import { Section } from "@/ui/Page";
import { RefractionInputs } from "@/views/measures";
import type { EditCard } from "./useWearerCard";
import styles from "./WearerCardPanel.module.css";

const CONTACTS = [
  {
    member: "phone",
    label: "Téléphone",
    type: "tel",
    placeholder: "06 12 34 56 78",
    problemOf: cardTextProblem(CARD_TEXT_LIMITS.phone),
  },
  {
    member: "email",
    label: "Email",
    type: "email",
    placeholder: "prenom.nom@example.com",
    problemOf: emailProblem,
  },
  {
    member: "practitioner",
    label: "Praticien référent",
    type: "text",
    placeholder: "Dr…",
    problemOf: cardTextProblem(CARD_TEXT_LIMITS.practitioner),
  },
] as const;

const notesProblem = cardTextProblem(CARD_TEXT_LIMITS.notes);

export function GeneralTab({ card, onEdit }: { card: WearerCard; onEdit: EditCard }) {
  const notes = useHeldText(card.notes, notesProblem, (text) => onEdit({ notes: text }));
  return (
    <>
      <Section title="Coordonnées">
        <div className={styles.contacts}>
          {CONTACTS.map(({ member, label, problemOf, ...field }) => (
            <ContactField
              key={member}
              label={label}
              {...field}
              kept={card[member]}
              problemOf={problemOf}
              onTake={(text) => onEdit({ [member]: text })}
            />
          ))}
        </div>
      </Section>
      <Section title="Réfraction initiale">
        <RefractionInputs
          holdRefused
          od={card.refractionOD}
          og={card.refractionOG}
          onChange={(side, refraction) => onEdit({ [`refraction${side}`]: refraction })}
        />
      </Section>
      <Section title="Notes">
        <TextArea aria-label="Notes" placeholder="Note libre (locale)…" {...notes.input} />
        {notes.problem && <Notice tone="error">{notes.problem}</Notice>}
      </Section>
    </>
  );
}

interface ContactFieldProps {
  label: string;
  type: string;
  placeholder: string;
  kept: string;
  problemOf: (text: string) => string | null;
  onTake: (text: string) => void;
}

/** A refused text is never saved: the card keeps the text it had. */
function ContactField({ label, kept, problemOf, onTake, ...field }: ContactFieldProps) {
  const { problem, input } = useHeldText(kept, problemOf, onTake);
  return (
    <Field label={label} error={problem}>
      <TextInput {...field} {...input} />
    </Field>
  );
}
