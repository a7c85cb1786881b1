import { type KeyboardEvent, useState } from "react";
import { dayOf } from "@/domain/dates";
import type { ExamPick, NamedPerson } from "@/domain/topography";
import { latestPastDay, visitDayProblem } from "@/domain/visits";
import { birthDayOf } from "@/domain/wearers/wearer";
import { ExamPicker, useImportState } from "@/features/import";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import type { TopoProposal, VisitAnswer, VisitRequest } from "../workspace/state";
import { FittingField, IdentityFields, MotifField, motifTooLong, titleTooLong } from "./fields";
import styles from "./VisitDialog.module.css";

interface VisitDialogProps {
  request: VisitRequest;
  wearer: NamedPerson;
  onAnswer(answer: VisitAnswer | null): void;
}

/** Asks what a request needs of a visit: first fitting, title and day, topographies, motif. */
export function VisitDialog({ request, wearer, onAnswer }: VisitDialogProps) {
  const { title, subtitle, confirmLabel, withMotif = true, fitting, identity, topos } = request;
  const { previews } = useImportState();
  const [motif, setMotif] = useState(request.initial ?? "");
  const [fittedOn, setFittedOn] = useState(fitting?.initial ?? "");
  const [name, setName] = useState(identity?.name ?? "");
  const [typedDay, setTypedDay] = useState<string | null>(null);
  const [picks, setPicks] = useState(topos?.selected ?? []);

  const examDay = latestPastDay(picks.map(({ group }) => previews.stateOf(group).preview?.captureDate));
  const day = typedDay ?? examDay ?? (identity?.day || dayOf(new Date()));
  const bornOn = birthDayOf(wearer.birthDate);
  const asksSomething = withMotif || fitting !== undefined || picks.length > 0;
  const refusal = confirmRefusal({
    asksSomething,
    bornOn,
    fittedOn: fitting && (fittedOn || (fitting.clearable ? undefined : "")),
    day: identity && day,
    title: identity && titleTooLong(name),
    motif: withMotif ? motifTooLong(motif) : null,
  });
  const canConfirm = refusal === null;

  function confirm() {
    if (!canConfirm) return;
    onAnswer({
      motif: motif.trim(),
      name: name.trim() === identity?.autoName(day) ? "" : name.trim(),
      day: identity && day,
      fittedOn: fitting && fittedOn,
      topos: picks,
    });
  }

  function confirmFromField(event: KeyboardEvent) {
    if (
      event.key !== "Enter" ||
      !(event.target instanceof HTMLInputElement) ||
      event.target.type === "search"
    )
      return;
    event.preventDefault();
    confirm();
  }

  const cancel = () => onAnswer(null);
  return (
    <Dialog
      title={title}
      subtitle={subtitle}
      size={topos?.available.size ? "lg" : "md"}
      bodyClassName={styles.body}
      onClose={cancel}
      onKeyDown={confirmFromField}
      footer={
        <>
          <Button onClick={cancel}>Annuler</Button>
          <Button variant="primary" disabled={!canConfirm} title={refusal ?? undefined} onClick={confirm}>
            {withMotif && !identity && !motif.trim() ? `${confirmLabel} sans motif` : confirmLabel}
          </Button>
        </>
      }
    >
      {fitting && <FittingField value={fittedOn} bornOn={bornOn} onChange={setFittedOn} />}
      {identity && (
        <IdentityFields
          name={name}
          automaticName={identity.autoName(day)}
          day={day}
          fittedOn={fitting ? fittedOn : identity.fittedOn}
          dayFromExam={typedDay === null && examDay !== undefined && examDay !== identity.day}
          bornOn={bornOn}
          onName={setName}
          onDay={setTypedDay}
        />
      )}
      {topos && (
        <ExamsField
          {...topos}
          {...request.toposText}
          wearer={wearer}
          optional={withMotif}
          selected={picks}
          onChange={setPicks}
        />
      )}
      {withMotif && <MotifField value={motif} onChange={setMotif} />}
    </Dialog>
  );
}

/** Why the visit cannot be created yet, of what the dialog asks: null when nothing is missing. */
function confirmRefusal(asked: {
  asksSomething: boolean;
  bornOn: string | null;
  fittedOn?: string;
  day?: string;
  /** What is wrong with the typed title and motif, when they are asked. */
  title?: string | null;
  motif: string | null;
}): string | null {
  const { asksSomething, bornOn, fittedOn, day, title, motif } = asked;
  if (title) return `Titre trop long (${title})`;
  if (motif) return `Motif trop long (${motif})`;
  if (!asksSomething) return "Choisissez au moins une topographie.";
  if (fittedOn === "") return "Indiquez la date de première pose des lentilles.";
  const fitting = fittedOn === undefined ? null : visitDayProblem(fittedOn, "de pose", bornOn);
  if (fitting) return fitting;
  if (day === "") return "Indiquez la date du contrôle.";
  return day === undefined ? null : visitDayProblem(day, "du contrôle", bornOn);
}

interface ExamsFieldProps extends TopoProposal {
  label?: string;
  hint?: string;
  wearer: NamedPerson;
  optional: boolean;
  onChange(picks: ExamPick[]): void;
}

function ExamsField({
  label = "Topographie de contrôle · ortho-K",
  hint = "Le remodelage se lit en la comparant à la topographie initiale du dossier : la fiche du contrôle montre la différentielle (effet central, zone de traitement, centrage).",
  optional,
  ...picker
}: ExamsFieldProps) {
  const { patients, previews } = useImportState();
  return (
    <section className={styles.group}>
      <h3>{label}</h3>
      <p className={styles.hint}>{hint}</p>
      {picker.available.size > 0 ? (
        <ExamPicker patients={patients} previews={previews} {...picker} />
      ) : (
        <Notice tone="neutral">
          Aucune topographie sur ce poste : exportez l'examen depuis le topographe (menu Sources).
        </Notice>
      )}
      {optional && picker.selected.length === 0 && (
        <p className={styles.hint}>
          Sans topographie, vous pourrez l'importer ensuite depuis la fiche du contrôle.
        </p>
      )}
    </section>
  );
}
