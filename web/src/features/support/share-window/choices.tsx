import { Check } from "lucide-react";
import { formatDate } from "@/domain/dates";
import { type BySide, SIDES, type Side } from "@/domain/side";
import {
  birthDay,
  type Consultation,
  type Content,
  count_package,
  type Mask,
  textsCut,
  type WornChoice,
  wearerLabel,
} from "@/domain/support";
import { countLabel, joinPresent } from "@/domain/text";
import { LONGEST_NOTE } from "@/domain/visits";
import { type Wearer, wearerName } from "@/domain/wearers/wearer";
import { SideTag } from "@/ui/Badge";
import { Checkbox, Select } from "@/ui/Field";
import { Section } from "@/ui/Page";
import styles from "./ShareDialog.module.css";

interface IdentityChoiceProps {
  wearer: Wearer;
  includeName: boolean;
  onChange(includeName: boolean): void;
}

export function IdentityChoice({ wearer, includeName, onChange }: IdentityChoiceProps) {
  const radio = { type: "radio", name: "share-identity", className: styles.option };
  return (
    <Section title="Porteur" className={styles.section}>
      <Checkbox {...radio} checked={!includeName} onChange={() => onChange(false)}>
        {wearerLabel(wearer)}
        <small>Initiales et année de naissance. Son nom est remplacé dans vos textes.</small>
      </Checkbox>
      <Checkbox {...radio} checked={includeName} onChange={() => onChange(true)}>
        {joinPresent([wearerName(wearer), formatDate(birthDay(wearer.birthDate))])}
        <small>Nom complet et date de naissance</small>
      </Checkbox>
    </Section>
  );
}

interface WornChoicesProps {
  choices: BySide<WornChoice[]>;
  chosen: BySide<WornChoice | undefined>;
  onChange(side: Side, key: string): void;
}

function wornHint({ choices, chosen }: Omit<WornChoicesProps, "onChange">): string | null {
  if (SIDES.some((side) => choices[side].length > 0 && !chosen[side])) {
    return "À préciser si vous le savez : sinon l'assistance lira « non renseignée ».";
  }
  if (SIDES.some((side) => chosen[side]?.lens.fittedOn === null)) {
    return "La durée de port partira si la première pose est indiquée dans un contrôle du dossier.";
  }
  return null;
}

export function WornChoices({ choices, chosen, onChange }: WornChoicesProps) {
  const hint = wornHint({ choices, chosen });
  return (
    <Section title="Lentilles portées" className={styles.section}>
      {SIDES.map((side) => (
        <div key={side} className={styles.worn}>
          <SideTag side={side} />
          <Select
            aria-label={`Lentille portée ${side}`}
            options={[
              { value: "", label: "Non renseignée" },
              ...choices[side].map(({ key, label }) => ({ value: key, label })),
            ]}
            value={chosen[side]?.key ?? ""}
            onChange={(key) => onChange(side, key)}
          />
        </div>
      ))}
      {hint && <p className={styles.hint}>{hint}</p>}
    </Section>
  );
}

const TOGGLES: { key: keyof Content; label: string; hint?: string }[] = [
  {
    key: "topographies",
    label: "Topographies et différentielles",
    hint: "Cartes, points de mesure et image fluo simulée",
  },
  { key: "photos", label: "Photos", hint: "Sans les informations cachées du fichier (lieu, nom)" },
  { key: "videos", label: "Vidéos" },
  { key: "documents", label: "Documents PDF", hint: "Vérifiez qu'ils ne portent pas le nom du porteur" },
  { key: "notes", label: "Notes" },
];

interface ContentChoiceProps {
  selected: readonly Consultation[];
  content: Content;
  /** As the texts will be sent. */
  mask: Mask;
  onChange(content: Content): void;
}

/** What of the fitter's texts does not go as written: the support takes them only so long. */
function TextsCut({ selected, content, mask }: Omit<ContentChoiceProps, "onChange">) {
  const cut = textsCut(selected, content, mask);
  const most = LONGEST_NOTE.toLocaleString("fr-FR");
  const lines = [
    cut.notes > 1 &&
      `${cut.notes} notes de plus de ${most} caractères partent coupées à ${most} : raccourcissez-les dans les notes du porteur pour les envoyer entières.`,
    cut.notes === 1 &&
      `Une note de plus de ${most} caractères part coupée à ${most} : raccourcissez-la dans les notes du porteur pour l'envoyer entière.`,
    cut.notesLeftOut > 0 &&
      `100 notes au plus partent par consultation : ${countLabel(cut.notesLeftOut, "note")}, les plus anciennes, ${cut.notesLeftOut > 1 ? "ne partent" : "ne part"} pas.`,
    cut.captions > 1 &&
      `${cut.captions} commentaires de pièces jointes de plus de 120 caractères partent coupés à 120.`,
    cut.captions === 1 && "Un commentaire de pièce jointe de plus de 120 caractères part coupé à 120.",
    cut.rows > 1 && `${cut.rows} textes des fiches de plus de 400 caractères partent coupés à 400.`,
    cut.rows === 1 && "Un texte des fiches de plus de 400 caractères part coupé à 400.",
  ];
  return lines.filter(Boolean).map((line) => (
    <p key={line || ""} className={styles.hint}>
      {line}
    </p>
  ));
}

export function ContentChoice({ selected, content, mask, onChange }: ContentChoiceProps) {
  const counts = count_package(selected);
  return (
    <Section title="Contenu" className={styles.section}>
      <p className={styles.always}>
        <Check size={16} />
        Mesures, lentilles et fiches de contrôle
      </p>
      {TOGGLES.map(({ key, label, hint }) => (
        <Checkbox
          key={key}
          className={styles.option}
          checked={content[key] && counts[key] > 0}
          disabled={counts[key] === 0}
          onChange={(checked) => onChange({ ...content, [key]: checked })}
        >
          {label} <span className={styles.aside}>{counts[key]}</span>
          {hint && <small>{hint}</small>}
        </Checkbox>
      ))}
      {counts.unsupported > 0 && (
        <p className={styles.hint}>
          {countLabel(counts.unsupported, "fichier")} d'un autre format (Word, texte…) ne{" "}
          {counts.unsupported > 1 ? "partent" : "part"} pas.
        </p>
      )}
      <TextsCut selected={selected} content={content} mask={mask} />
    </Section>
  );
}
