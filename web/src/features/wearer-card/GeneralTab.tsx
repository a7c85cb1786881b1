import { CARD_TEXT_LIMITS, emailProblem, type WearerCard } from "@/domain/wearers/card";
import { Field, FieldError, TextArea, TextInput } from "@/ui/Field";
import { useHeldText } from "@/ui/held-text";
import { useLimitedText } from "@/ui/limited-text";
import { Section } from "@/ui/Page";
import { RefractionInputs } from "@/views/measures";
import type { EditCard } from "./useWearerCard";
import styles from "./WearerCardPanel.module.css";

const CONTACTS = [
  { member: "phone", label: "Téléphone", type: "tel", placeholder: "06 12 34 56 78" },
  { member: "email", label: "Email", type: "email", placeholder: "prenom.nom@example.com" },
  { member: "practitioner", label: "Praticien référent", type: "text", placeholder: "Dr…" },
] as const;

export function GeneralTab({ card, onEdit }: { card: WearerCard; onEdit: EditCard }) {
  const notes = useLimitedText("Notes", card.notes, CARD_TEXT_LIMITS.notes, (text) =>
    onEdit({ notes: text }),
  );
  return (
    <>
      <Section title="Coordonnées">
        <div className={styles.contacts}>
          {CONTACTS.map(({ member, label, ...input }) =>
            member === "email" ? (
              <EmailField key={member} label={label} {...input} card={card} onEdit={onEdit} />
            ) : (
              <LimitedField
                key={member}
                label={label}
                {...input}
                kept={card[member]}
                limit={CARD_TEXT_LIMITS[member]}
                onTake={(text) => onEdit({ [member]: text })}
              />
            ),
          )}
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
        <TextArea aria-label="Notes" placeholder="Note libre (locale)…" {...notes.field} />
        <FieldError>{notes.problem}</FieldError>
      </Section>
    </>
  );
}

interface ContactFieldProps {
  label: string;
  type: string;
  placeholder: string;
}

interface LimitedFieldProps extends ContactFieldProps {
  kept: string;
  limit: number;
  onTake: (text: string) => void;
}

/** A text longer than the card takes is never saved: the card keeps the text it had. */
function LimitedField({ label, kept, limit, onTake, ...input }: LimitedFieldProps) {
  const { problem, field } = useLimitedText(label, kept, limit, onTake);
  return (
    <Field label={label} error={problem}>
      <TextInput {...input} {...field} />
    </Field>
  );
}

/** A text that is no address is never saved: the card keeps the address it had. */
function EmailField({
  label,
  card,
  onEdit,
  ...input
}: ContactFieldProps & { card: WearerCard; onEdit: EditCard }) {
  const { problem, input: field } = useHeldText(card.email, emailProblem, (email) => onEdit({ email }));
  return (
    <Field label={label} error={problem}>
      <TextInput {...input} {...field} />
    </Field>
  );
}
