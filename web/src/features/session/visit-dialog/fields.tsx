import { subDays, subMonths } from "date-fns";
import { type ComponentProps, useRef } from "react";
import { DATE_PATTERNS, type Day, dayOf, formatDate } from "@/domain/dates";
import { lengthProblem } from "@/domain/text";
import {
  EARLIEST_VISIT_DAY,
  FITTING_DAY,
  LONGEST_FILE_NAME,
  LONGEST_MOTIF,
  visitDayProblem,
  wearDuration,
} from "@/domain/visits";
import { Field, TextInput } from "@/ui/Field";
import { Segmented } from "@/ui/Segmented";
import { RENEWAL_CONTROL_MOTIF } from "../workspace/followups";
import styles from "./VisitDialog.module.css";

const MOTIFS = {
  "Suivi programmé": ["Après la 1re nuit", "1 semaine", "1 mois", "3 mois", "6 mois", "Contrôle annuel"],
  "À la demande du porteur": [
    "Gêne / inconfort",
    "Baisse de vision",
    "Vision fluctuante",
    "Rougeur / irritation",
    "Lentille perdue ou abîmée",
  ],
  Renouvellement: [RENEWAL_CONTROL_MOTIF],
};

// A longer title or motif stays whole with its count, and the dialog waits: none is cut without a word.
export const titleTooLong = (name: string) => lengthProblem(name.trim(), LONGEST_FILE_NAME);
export const motifTooLong = (motif: string) => lengthProblem(motif.trim(), LONGEST_MOTIF);

interface TextProps {
  value: string;
  onChange(value: string): void;
}

type DayInputProps = ComponentProps<typeof TextInput> & { refused: boolean; bornOn?: Day | null };

function DayInput({ refused, bornOn, ...props }: DayInputProps) {
  const today = dayOf(new Date());
  // A birth still to come is the record's mistake, and bounds nothing.
  const born = bornOn && bornOn <= today && bornOn > EARLIEST_VISIT_DAY;
  return (
    <TextInput
      type="date"
      min={born ? bornOn : EARLIEST_VISIT_DAY}
      max={today}
      aria-invalid={refused}
      {...props}
    />
  );
}

function fittingHint(day: Day, bornOn?: Day | null): string {
  const problem = visitDayProblem(day, "de pose", bornOn);
  if (problem) return problem;
  const duration = wearDuration(day, new Date());
  return duration
    ? `Soit ${duration} de port aujourd'hui. La durée de port se calcule ensuite à chaque contrôle de ce dossier.`
    : "Date de la première pose de ces lentilles : demandée une fois par dossier, la durée de port se calcule ensuite à chaque contrôle.";
}

/** The days typed are the wearer's, who was born on `bornOn` when it is known. */
interface DayProps {
  bornOn?: Day | null;
}

export function FittingField({ value, onChange, bornOn }: TextProps & DayProps) {
  const today = new Date();
  const shortcuts = [
    { label: "Hier", value: dayOf(subDays(today, 1)) },
    { label: "Il y a 7 jours", value: dayOf(subDays(today, 7)) },
    { label: "Il y a 1 mois", value: dayOf(subMonths(today, 1)) },
  ];
  const refused = visitDayProblem(value, "de pose", bornOn) !== null;
  return (
    <div className={styles.group}>
      <div className={styles.row}>
        <Field label="Lentilles portées depuis le" className={styles.day}>
          <DayInput autoFocus refused={refused} bornOn={bornOn} value={value} onChange={onChange} />
        </Field>
        <Segmented
          label="Dates de pose courantes"
          look="chips"
          options={shortcuts}
          value={value}
          onChange={onChange}
        />
      </div>
      <p className={refused ? styles.problem : styles.hint}>{fittingHint(value, bornOn)}</p>
    </div>
  );
}

function WearHint({ day, fittedOn, bornOn }: { day: Day; fittedOn?: Day } & DayProps) {
  const problem = visitDayProblem(day, "du contrôle", bornOn);
  if (problem) return problem;
  if (!day) return null;
  // A first fitting refused for its date gives no duration: that of a year typed short would run to centuries.
  if (!fittedOn || visitDayProblem(fittedOn, "de pose", bornOn))
    return "La durée de port s'affichera une fois la date de première pose indiquée.";
  const duration = wearDuration(fittedOn, day);
  if (!duration) return "Ce contrôle est daté d'avant la première pose.";
  return (
    <>
      <b>{duration === FITTING_DAY ? "Jour de la pose" : `${duration} de port`}</b>, lentilles portées depuis
      le {formatDate(fittedOn, DATE_PATTERNS.long)}.
    </>
  );
}

interface IdentityProps extends DayProps {
  name: string;
  automaticName: string;
  day: Day;
  fittedOn?: Day;
  dayFromExam: boolean;
  onName(name: string): void;
  onDay(day: Day): void;
}

export function IdentityFields({
  name,
  automaticName,
  day,
  fittedOn,
  dayFromExam,
  bornOn,
  onName,
  onDay,
}: IdentityProps) {
  const refused = visitDayProblem(day, "du contrôle", bornOn) !== null;
  const tooLong = titleTooLong(name);
  return (
    <div className={styles.group}>
      <div className={styles.row}>
        <Field label="Titre" className={styles.wide} error={tooLong}>
          <TextInput
            value={name}
            placeholder={automaticName}
            aria-invalid={tooLong !== null || undefined}
            onChange={onName}
          />
        </Field>
        <Field label="Date du contrôle" className={styles.day}>
          <DayInput refused={refused} bornOn={bornOn} value={day} onChange={onDay} />
        </Field>
      </div>
      <p className={refused ? styles.dayProblem : styles.hint}>
        <WearHint day={day} fittedOn={fittedOn} bornOn={bornOn} />
        {dayFromExam && " Date reprise de la topographie choisie."}
      </p>
    </div>
  );
}

export function MotifField({ value, onChange }: TextProps) {
  const field = useRef<HTMLInputElement>(null);
  const tooLong = motifTooLong(value);
  function choose(motif: string) {
    onChange(motif);
    field.current?.focus();
  }
  return (
    <section className={styles.group}>
      <h3>Motif</h3>
      {Object.entries(MOTIFS).map(([group, motifs]) => (
        <div key={group} className={styles.motifs}>
          <span className={styles.hint}>{group}</span>
          <Segmented
            label={group}
            look="chips"
            size="sm"
            options={motifs.map((motif) => ({ value: motif, label: motif }))}
            value={value.trim()}
            onChange={choose}
            onClear={() => choose(value.trim())}
          />
        </div>
      ))}
      <TextInput
        ref={field}
        aria-label="Motif"
        placeholder="Autre motif, ou précision (ex. 1 mois · gêne en fin de journée)"
        aria-invalid={tooLong !== null || undefined}
        value={value}
        onChange={onChange}
      />
      {tooLong && (
        <p className={styles.problem} role="alert">
          {tooLong}
        </p>
      )}
    </section>
  );
}
