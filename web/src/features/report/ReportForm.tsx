import { Fragment } from "react";
import {
  type Acuities,
  type Acuity,
  type Letterhead,
  latestReportDay,
  REPORT_TEXT_LIMITS,
  type ReportRecipient,
  readLetterhead,
  reportDayProblem,
  unmadeLensText,
  unprintedMeasureText,
} from "@/domain/report";
import { SIDES } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { EARLIEST_VISIT_DAY } from "@/domain/visits";
import { emailProblem } from "@/domain/wearers/card";
import { Button } from "@/ui/Button";
import { Checkbox, Field, FieldError, Select, TextArea, TextInput } from "@/ui/Field";
import { useReportProblem } from "@/ui/field-problems";
import { useLimitedText } from "@/ui/limited-text";
import { Notice } from "@/ui/Notice";
import { Section } from "@/ui/Page";
import styles from "./ReportForm.module.css";
import type { Report } from "./useReport";

/** A member, its label, and how many of the form's six columns it takes. */
type TextField<T> = [key: keyof T & string, label: string, columns: number];

const ADDRESS_FIELDS: TextField<Letterhead | ReportRecipient>[] = [
  ["address", "Adresse", 6],
  ["zipCode", "Code postal", 2],
  ["city", "Ville", 4],
];
const LETTERHEAD_FIELDS: TextField<Letterhead>[] = [
  ["name", "Nom", 6],
  ...ADDRESS_FIELDS,
  ["phone", "Téléphone", 6],
  ["email", "E-mail", 6],
];
const RECIPIENT_FIELDS: TextField<ReportRecipient>[] = [
  ["lastName", "Nom", 3],
  ["firstName", "Prénom", 3],
  ...ADDRESS_FIELDS,
];

const ACUITY_ROWS: [keyof Acuities, string][] = [
  ["OD", "OD"],
  ["OG", "OG"],
  ["binocular", "Binoc."],
];
const ACUITY_COLUMNS: [keyof Acuity, label: string, placeholder: string][] = [
  ["far", "Vision de loin", "10/10"],
  ["near", "Vision de près", "P2"],
];

export function ReportForm({ report }: { report: Report }) {
  const { data, choose } = report;
  const unmade = unmadeLensText(data.eyes);
  const refused = unprintedMeasureText(data.eyes);
  useReportProblem(unmade);
  useReportProblem(refused);
  return (
    <div className={styles.form}>
      {unmade && <Notice tone="error">{unmade}</Notice>}
      {refused && <Notice tone="error">{refused}</Notice>}
      <Shop report={report} />
      <Section title="Praticien destinataire" aria-label="Praticien destinataire">
        <TextFields fields={RECIPIENT_FIELDS} values={data.recipient} onChange={report.setRecipient} />
      </Section>
      <Section title="Acuités visuelles">
        <AcuityGrid acuities={data.acuity} onChange={(acuity) => choose({ acuity })} />
      </Section>
      <Contents report={report} />
      <Section>
        <Comments text={data.comments} onChange={(comments) => choose({ comments })} />
        <div className={styles.pair}>
          <LineField
            label="Signature"
            text={data.signature}
            onChange={(signature) => choose({ signature })}
          />
          <DateField date={data.date} onChange={(date) => choose({ date })} />
        </div>
      </Section>
    </div>
  );
}

function Comments({ text, onChange }: { text: string; onChange(text: string): void }) {
  const { field, problem } = useLimitedText("Commentaires", text, REPORT_TEXT_LIMITS.comments, onChange);
  return (
    <Field label="Commentaires" error={problem}>
      <TextArea rows={6} {...field} />
    </Field>
  );
}

/** One line of the letter. A longer text stays in the field with its count, and the letter waits for it. */
function LineField(props: {
  label: string;
  text: string;
  onChange(text: string): void;
  problemOf?: (text: string) => string | null;
}) {
  const { label, text, onChange, problemOf } = props;
  const { field, problem } = useLimitedText(label, text, REPORT_TEXT_LIMITS.line, onChange, problemOf);
  return (
    <Field label={label} error={problem}>
      <TextInput {...field} />
    </Field>
  );
}

/** A refused date stays in the field with its reason, and the letter goes without it until it is mended. */
function DateField({ date, onChange }: { date: string; onChange(date: string): void }) {
  const problem = reportDayProblem(date);
  useReportProblem(problem);
  return (
    <Field label="Date" error={problem}>
      <TextInput
        type="date"
        min={EARLIEST_VISIT_DAY}
        max={latestReportDay()}
        aria-invalid={problem !== null || undefined}
        value={date}
        onChange={onChange}
      />
    </Field>
  );
}

function TextFields<T extends Record<keyof T, string>>(props: {
  fields: TextField<T>[];
  values: T;
  onChange(values: T): void;
}) {
  const { fields, values, onChange } = props;
  return (
    <div className={styles.fields}>
      {fields.map(([key, label, columns]) => (
        <div key={key} style={{ gridColumn: `span ${columns}` }}>
          <LineField
            label={label}
            text={values[key]}
            onChange={(text) => onChange({ ...values, [key]: text })}
            problemOf={key === "email" ? emailProblem : undefined}
          />
        </div>
      ))}
    </div>
  );
}

function Shop({ report: { data, accounts, account, setLetterhead } }: { report: Report }) {
  function takeAccount(chosen: string) {
    setLetterhead({
      letterhead: readLetterhead(accounts.find(({ number }) => number === chosen)),
      account: chosen,
    });
  }
  return (
    <Section title="Votre magasin" aria-label="Votre magasin">
      {accounts.length > 1 && (
        <Field label="Compte">
          <Select
            options={accounts.map(({ number, name }) => ({
              value: number,
              label: joinPresent([name, number]),
            }))}
            value={account}
            onChange={takeAccount}
          />
        </Field>
      )}
      <TextFields
        fields={LETTERHEAD_FIELDS}
        values={data.letterhead}
        onChange={(letterhead) => setLetterhead({ letterhead, account })}
      />
      {accounts.length > 0 && (
        <Button size="sm" onClick={() => takeAccount(account)}>
          Reprendre les coordonnées du compte Orvane
        </Button>
      )}
    </Section>
  );
}

function AcuityGrid({ acuities, onChange }: { acuities: Acuities; onChange(acuities: Acuities): void }) {
  return (
    <div className={styles.acuities}>
      <span />
      {ACUITY_COLUMNS.map(([key, label]) => (
        <span key={key}>{label}</span>
      ))}
      {ACUITY_ROWS.map(([row, name]) => (
        <Fragment key={row}>
          <b data-side={row}>{name}</b>
          {ACUITY_COLUMNS.map(([key, label, placeholder]) => (
            <AcuityInput
              key={key}
              label={`${label} ${name}`}
              placeholder={placeholder}
              text={acuities[row][key]}
              onChange={(text) => onChange({ ...acuities, [row]: { ...acuities[row], [key]: text } })}
            />
          ))}
        </Fragment>
      ))}
    </div>
  );
}

function Contents({ report: { data, hasTopos, hasControl, pictures, choose } }: { report: Report }) {
  return (
    <Section title="Contenu">
      <Checkbox checked={data.exam} onChange={(exam) => choose({ exam })}>
        Réfraction et kératométrie
      </Checkbox>
      <Checkbox
        checked={data.topos !== null}
        disabled={!hasTopos}
        onChange={(withTopos) => choose({ withTopos })}
      >
        Topographies{!hasTopos && " (non chargées)"}
      </Checkbox>
      {hasControl && (
        <Checkbox checked={data.control !== null} onChange={(withControl) => choose({ withControl })}>
          Contrôle (sur-réfraction, lampe à fente)
        </Checkbox>
      )}
      <div className={styles.pair}>
        {SIDES.map((side) => (
          <Field key={side} label={`Image fluo ${side}`} error={pictures[side].error}>
            <Select
              options={pictures[side].options}
              value={pictures[side].choice}
              onChange={pictures[side].choose}
            />
          </Field>
        ))}
      </div>
      {!SIDES.some((side) => pictures[side].hasPhotos) && (
        <p className={styles.hint}>
          Une photo fluo ajoutée aux pièces jointes de l'œil peut être insérée ici.
        </p>
      )}
    </Section>
  );
}

function AcuityInput(props: {
  label: string;
  placeholder: string;
  text: string;
  onChange(text: string): void;
}) {
  const { field, problem } = useLimitedText(
    props.label,
    props.text,
    REPORT_TEXT_LIMITS.acuity,
    props.onChange,
  );
  return (
    <div>
      <TextInput aria-label={props.label} placeholder={props.placeholder} {...field} />
      <FieldError>{problem}</FieldError>
    </div>
  );
}
