import { useState } from "react";
import { formNumber, type NewCalcDraft, WEARER_HVID_BOUNDS } from "@/domain/calculation";
import { refractionFormAt } from "@/domain/intake";
import { bySide, SIDES } from "@/domain/side";
import { wearerName } from "@/domain/wearers/wearer";
import { ExamPicker, useImportState, useSources } from "@/features/import";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import parts from "../parts.module.css";
import styles from "./calculation.module.css";
import { MeasureForms } from "./MeasureForms";

interface NewCalculationDialogProps {
  draft: NewCalcDraft;
  onChange(draft: NewCalcDraft): void;
  /** The chosen exams are being read. */
  reading: boolean;
  onContinue(): void;
  /** Turns to the free entry. */
  onManual(): void;
  onClose(): void;
}

function originText({ selectedTopos, source }: NewCalcDraft): string {
  if (SIDES.every((side) => selectedTopos.some(({ eye }) => eye === side)))
    return "Kératométrie prise dans les topographies choisies.";
  if (!source) return "Sans topographie, tapez la kératométrie (ou à l'étape suivante).";
  return source.corneaLabel
    ? `Réfraction et kératométrie reprises du ${source.label}, et du ${source.corneaLabel} pour l'ortho-K (d'avant le traitement), modifiables.`
    : `Réfraction et kératométrie reprises du ${source.label}, modifiables.`;
}

// The next step, and the platform file it may create, take an iris of 15 mm at most.
const FORM_BOUNDS = { hvid: WEARER_HVID_BOUNDS };

const noExamText = ({ source }: NewCalcDraft) =>
  `Aucune topographie sur ce poste. Exportez l'examen depuis le topographe (menu Sources), ou continuez : ${
    source
      ? `la kératométrie du ${source.corneaLabel ?? source.label} sera reprise`
      : "la kératométrie se saisira au clavier"
  }.`;

/** The first step of a calculation: the measures, and the exams to take the keratometry from. */
export function NewCalculationDialog(props: NewCalculationDialogProps) {
  const { draft, onChange, reading, onContinue, onManual, onClose } = props;
  const { patients, previews, importable } = useImportState();
  const { scanning } = useSources();
  const { problems, report } = useFieldProblems();
  const refused = problems[0] ?? null;
  // The file's iris diameter goes on as the file keeps it, finer perhaps: the form refuses only one typed so.
  const [irisGiven] = useState(() => bySide((side) => formNumber(refractionFormAt(draft, side).hvid)));
  return (
    <Dialog
      size="xl"
      title="Nouveau calcul"
      subtitle={`${wearerName(draft)} · 1. Mesures, puis 2. lentilles de chaque œil. ${originText(draft)}`}
      onClose={() => reading || onClose()}
      footer={
        <>
          <div className={parts.footnote}>
            <span className={parts.hint}>Pas de calcul ?</span>
            <Button
              variant="text"
              title={
                reading
                  ? "Lecture des topographies en cours"
                  : "Modèle et paramètres saisis à la main, sans réfraction ni calcul (lentille déjà portée, historique)"
              }
              disabled={reading}
              onClick={onManual}
            >
              Saisir les lentilles à la main
            </Button>
          </div>
          <Button disabled={reading} onClick={onClose}>
            Annuler
          </Button>
          <Button
            variant="primary"
            title={
              refused ??
              "Lentilles calculées : avec les topographies choisies, sinon la kératométrie tapée ici (ou à l'étape suivante)"
            }
            disabled={refused !== null}
            busy={reading}
            onClick={onContinue}
          >
            {reading ? "Lecture des topographies…" : "Continuer"}
          </Button>
        </>
      }
    >
      <fieldset className={styles.start} disabled={reading}>
        <FieldProblems report={report}>
          <MeasureForms draft={draft} onChange={onChange} bounds={FORM_BOUNDS} irisGiven={irisGiven} />
        </FieldProblems>
        <div className={styles.exams}>
          <h3>Topographies</h3>
          {importable.size > 0 ? (
            <ExamPicker
              patients={patients}
              previews={previews}
              available={importable}
              wearer={draft}
              selected={draft.selectedTopos}
              onChange={(selectedTopos) => onChange({ ...draft, selectedTopos })}
            />
          ) : (
            <p className={parts.placeholder}>
              {scanning ? "Recherche des topographies sur ce poste…" : noExamText(draft)}
            </p>
          )}
        </div>
      </fieldset>
    </Dialog>
  );
}
