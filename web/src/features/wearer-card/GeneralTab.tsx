import { emailProblem, type WearerCard } from "@/domain/wearers/card";
import { Field, TextArea, TextInput } from "@/ui/Field";
import { useHeldText } from "@/ui/held-text";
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
  return (
    <>
      <Section title="Coordonnées">
        <div className={styles.contacts}>
          {CONTACTS.map(({ member, label, ...input }) =>
            member === "email" ? (
              <EmailField key={member} label={label} {...input} card={card} onEdit={onEdit} />
            ) : (
              <Field key={member} label={label}>
                <TextInput {...input} value={card[member]} onChange={(text) => onEdit({ [member]: text })} />
              </Field>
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
        <TextArea
          aria-label="Notes"
          placeholder="Note libre (locale)…"
          value={card.notes}
          onChange={(notes) => onEdit({ notes })}
        />
      </Section>
    </>
  );
}

interface EmailFieldProps {
  label: string;
  type: string;
  placeholder: string;
  card: WearerCard;
  onEdit: EditCard;
}

/** A text that is no address is never saved: the card keeps the address it had. */
function EmailField({ label, card, onEdit, ...field }: EmailFieldProps) {
  const { problem, input } = useHeldText(card.email, emailProblem, (email) => onEdit({ email }));
  return (
    <Field label={label} error={problem}>
      <TextInput {...field} {...input} />
    </Field>
  );
}
