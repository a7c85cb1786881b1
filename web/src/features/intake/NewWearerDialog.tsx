import { WEARER_HVID_BOUNDS } from "@/domain/calculation";
import {
  type CreationMode,
  capitaliseName,
  hasNames,
  identityOf,
  isFileWorthy,
  nameProblem,
  type WearerCreationDraft,
} from "@/domain/intake";
import { MeasureForms } from "@/features/fitting";
import { ExamPicker, useImportState } from "@/features/import";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Field, TextInput } from "@/ui/Field";
import { FieldProblems, useFieldProblems, useReportProblem } from "@/ui/field-problems";
import { AccountPicker } from "./AccountPicker";
import { BirthDateInput } from "./BirthDateInput";
import styles from "./NewWearerDialog.module.css";
import { type Progress, ProgressSteps } from "./ProgressSteps";

interface NewWearerDialogProps {
  draft: WearerCreationDraft;
  onChange(draft: WearerCreationDraft): void;
  onClose(): void;
  /** Null unless the creation runs. */
  phase: Progress | null;
  needsAccount: boolean;
  onCreate(mode?: CreationMode): void;
}

// The iris goes to the core as it is typed, and the core keeps none beyond its range. The cylinder keeps
// the form's range: a plus cylinder goes transposed.
const CORE_BOUNDS = { hvid: WEARER_HVID_BOUNDS };

function subtitleFor(examCount: number): string {
  if (examCount === 0)
    return "Création sur Orvane. « Créer et calculer » enchaîne sur les lentilles de 1re intention, avec la réfraction et la kératométrie saisies ; une topographie pourra être ajoutée ensuite depuis sa fiche.";
  return `Création sur Orvane, puis calcul des lentilles sur ${examCount > 1 ? `ces ${examCount} topographies` : "cette topographie"}.`;
}

export function NewWearerDialog(props: NewWearerDialogProps) {
  const { draft, onChange, onClose, phase } = props;
  const { problems, report } = useFieldProblems();
  return (
    <Dialog
      title="Nouveau porteur"
      subtitle={subtitleFor(draft.selectedTopos.length)}
      size={phase ? "md" : "xl"}
      onClose={() => phase || onClose()}
      footer={!phase && <Buttons {...props} refused={problems[0] ?? null} />}
    >
      {phase ? (
        <ProgressSteps {...phase} />
      ) : (
        <FieldProblems report={report}>
          <div className={styles.columns}>
            <div className={styles.column}>
              <Identity {...props} />
              <MeasureForms draft={draft} onChange={onChange} bounds={CORE_BOUNDS} />
            </div>
            <Exams {...props} />
          </div>
        </FieldProblems>
      )}
    </Dialog>
  );
}

function Identity({ draft, onChange, needsAccount }: NewWearerDialogProps) {
  const lastNameProblem = nameProblem(draft.lastName, "Nom");
  const firstNameProblem = nameProblem(draft.firstName, "Prénom");
  useReportProblem(lastNameProblem);
  useReportProblem(firstNameProblem);
  const nameInput = (key: "lastName" | "firstName") => ({
    value: draft[key],
    "aria-invalid": (key === "lastName" ? lastNameProblem : firstNameProblem) !== null || undefined,
    spellCheck: false,
    onChange: (name: string) => onChange({ ...draft, [key]: name }),
    onBlur: () => onChange({ ...draft, [key]: capitaliseName(draft[key]) }),
  });
  return (
    <>
      {needsAccount && (
        <AccountPicker value={draft.account} onChange={(account) => onChange({ ...draft, account })} />
      )}
      <div className={styles.identity}>
        <Field label="Nom" error={lastNameProblem}>
          <TextInput autoFocus={!needsAccount} {...nameInput("lastName")} />
        </Field>
        <Field label="Prénom" error={firstNameProblem}>
          <TextInput {...nameInput("firstName")} />
        </Field>
        <BirthDateInput draft={draft} onChange={onChange} />
      </div>
    </>
  );
}

function Exams({ draft, onChange }: NewWearerDialogProps) {
  const { patients, previews, importable } = useImportState();
  return (
    <section className={styles.exams} aria-label="Topographies">
      <h3>Topographies</h3>
      {importable.size > 0 ? (
        <ExamPicker
          {...{ patients, previews }}
          available={importable}
          wearer={identityOf(draft)}
          thumbnailSize={70}
          selected={draft.selectedTopos}
          onChange={(selectedTopos) => onChange({ ...draft, selectedTopos })}
        />
      ) : (
        <p className={styles.hint}>
          Aucune topographie sur ce poste. Exportez l'examen depuis le topographe (menu Sources), ou créez le
          porteur sans topographie : vous l'importerez ensuite depuis sa fiche.
        </p>
      )}
    </section>
  );
}

interface ButtonsProps extends NewWearerDialogProps {
  /** The first value that a field refuses: nothing is created without it, nor with it. */
  refused: string | null;
}

function obstacleOf({ draft, needsAccount, refused }: ButtonsProps): string | null {
  if (needsAccount && !draft.account) return "Choisissez le compte client du porteur";
  if (!hasNames(draft)) return "Nom et prénom obligatoires";
  return refused;
}

function Buttons(props: ButtonsProps) {
  const { draft, onClose, onCreate } = props;
  const obstacle = obstacleOf(props);
  const disabled = obstacle !== null;
  const withExams = draft.selectedTopos.length > 0;
  const calculation = withExams
    ? "Porteur créé, puis les lentilles calculées sur les topographies choisies"
    : "Porteur créé, puis les paramètres de 1re intention calculés sur la réfraction et la kératométrie";
  return (
    <>
      <Button variant="ghost" onClick={onClose}>
        Annuler
      </Button>
      <Button
        title={
          obstacle ?? "Porteur créé seul, puis ses lentilles saisies à la main (sans réfraction ni calcul)"
        }
        disabled={disabled}
        onClick={() => onCreate("manual")}
      >
        Créer et saisir les lentilles
      </Button>
      {!withExams && (
        <Button
          title={
            obstacle ??
            (isFileWorthy(draft)
              ? "Porteur créé avec un dossier Orvane pour la réfraction et la kératométrie saisies, sans lentille"
              : "Porteur créé seul : son premier dossier viendra du premier calcul")
          }
          disabled={disabled}
          onClick={() => onCreate()}
        >
          Créer le porteur
        </Button>
      )}
      <Button
        variant="primary"
        title={obstacle ?? calculation}
        disabled={disabled}
        onClick={() => onCreate("calc")}
      >
        Créer et calculer
      </Button>
    </>
  );
}
