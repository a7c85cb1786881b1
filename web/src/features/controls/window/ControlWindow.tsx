import { Copy } from "lucide-react";
import { useState } from "react";
import { useBeforeClose } from "@/core/closing";
import {
  type ControlWork,
  copiedQuestionnaire,
  hasToolChanges,
  type OptimAnswers,
  sameToolChanges,
  type ToolChanges,
  toolsToApply,
  typedNumbers,
  unmadeChanges,
} from "@/domain/follow-up";
import { model_label } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { bySide, otherSide, type PerSide, SIDES, type Side } from "@/domain/side";
import { NO_VALUE } from "@/domain/topography";
import { SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { namedProblem, numberProblem } from "@/ui/NumberField";
import { Segmented } from "@/ui/Segmented";
import { EyePanel } from "./EyePanel";
import type { EyeEntry } from "./entry";
import { FinalLens } from "./FinalLens";
import { useEyeWork, workOf } from "./useEyeWork";
import styles from "./window.module.css";

interface ControlWindowProps {
  subtitle?: string;
  initialSide: Side;
  eyes: PerSide<EyeEntry>;
  tavrelis: boolean;
  savedAnswers: OptimAnswers;
  /** The nights that the dates allow since the first fitting, when they are known. */
  nightsAllowed?: number | null;
  /** Stores the changes; the window stays open on them, applied. False when they could not be stored. */
  onApply(changes: PerSide<ToolChanges>, work: ControlWork): Promise<boolean> | undefined;
  /** Also called, and waited for, when the program is closed over the open window. */
  onClose(work: ControlWork): unknown;
}

function actionLabel(changed: readonly Side[]): string {
  if (changed.length === 0) return "Terminer le contrôle";
  return changed.length === 1 ? `Appliquer à l'${changed[0]}` : "Appliquer aux deux yeux";
}

/** The whole of a control visit, one eye at a time. Nothing is stored before it is closed or applied. */
export function ControlWindow(props: ControlWindowProps) {
  const { initialSide, eyes, tavrelis, savedAnswers } = props;
  const works = {
    OD: useEyeWork(eyes.OD, savedAnswers.OD, tavrelis),
    OG: useEyeWork(eyes.OG, savedAnswers.OG, tavrelis),
  };
  const [side, setSide] = useState([initialSide, ...SIDES].find((side) => works[side].exam) ?? initialSide);
  const [entry, work, other] = [eyes[side], works[side], works[otherSide(side)]];
  // What this window has applied, until the visit's own record says so too.
  const [appliedNow, setAppliedNow] = useState<PerSide<ToolChanges>>({});
  const proposedTools = (side: Side) => works[side].outcome?.tools;
  const isApplied = (side: Side) =>
    hasToolChanges(proposedTools(side)) &&
    sameToolChanges(proposedTools(side), appliedNow[side] ?? eyes[side]?.applied);
  const changed = SIDES.filter((side) => hasToolChanges(proposedTools(side)) && !isApplied(side));
  const copy = work.exam && other.exam && copiedQuestionnaire(other.exam, work.exam);
  // A refused answer is never taken, so the lens it would change is not applied without it.
  const { problems, report } = useFieldProblems();
  // A proposal that its model is not made in is not applied.
  const unmade = bySide((side) => {
    const { exam, outcome } = works[side];
    return exam && outcome && changed.includes(side) ? unmadeChanges(exam.lens, outcome.proposed) : [];
  });
  // The other eye's fields are not drawn: what it kept from an earlier opening is checked as they would.
  const hidden = otherSide(side);
  const hiddenExam = changed.includes(hidden) ? works[hidden].exam : null;
  const hiddenProblems = (hiddenExam ? typedNumbers(hiddenExam, props.nightsAllowed ?? null) : []).flatMap(
    ({ label, value, ...range }) => {
      const text = formatNumber(value, range.decimals, range);
      const problem = numberProblem(text, value, { ...range, unit: range.rangeUnit });
      return problem ? [`${hidden} : ${namedProblem(label, text, problem)}`] : [];
    },
  );
  const refusal =
    problems[0] ??
    hiddenProblems[0] ??
    SIDES.flatMap((side) => unmade[side].map(({ text }) => `${side} : ${text}`))[0];

  const close = () => props.onClose(workOf(works));
  useBeforeClose(close);

  async function conclude() {
    const pending = bySide((side) => (changed.includes(side) ? proposedTools(side) : undefined));
    // Only answers changed now undo an earlier optimisation: the form's own settings are not kept.
    const undone = bySide(
      (side) => eyes[side]?.optimised === true && works[side].touched && !hasToolChanges(proposedTools(side)),
    );
    const changes = toolsToApply(pending, undone);
    const applying = Object.keys(changes).length > 0 && props.onApply(changes, workOf(works));
    // Applying leaves the window open on the other eye; when nothing is left to apply, it closes.
    if (changed.length === 0) close();
    else if ((await applying) !== false) setAppliedNow((before) => ({ ...before, ...pending }));
  }

  const tabOf = (side: Side) => ({
    value: side,
    disabled: !works[side].exam,
    label: (
      <>
        <SideTag side={side} /> {model_label(eyes[side]?.lens?.model ?? "") || NO_VALUE}
        {changed.includes(side) && (
          <span className={styles.dot} data-side={side} role="img" title="Des modifications sont proposées" />
        )}
      </>
    ),
  });

  return (
    <Dialog
      layer="control-entry"
      size="full"
      className={styles.window}
      bodyClassName={styles.body}
      data-side={side}
      title="Contrôle de la lentille"
      subtitle={props.subtitle}
      actions={
        <Segmented tabs label="Œil contrôlé" options={SIDES.map(tabOf)} value={side} onChange={setSide} />
      }
      onClose={close}
      footer={
        <>
          {work.exam && work.outcome && (
            <FinalLens
              side={side}
              controlled={work.exam.lens}
              proposed={work.outcome.proposed}
              applied={isApplied(side)}
              unmade={unmade[side]}
            />
          )}
          {copy && (
            <Button icon={Copy} onClick={() => work.remember(...copy)}>
              Reprendre le questionnaire de l'{otherSide(side)}
            </Button>
          )}
          <Button
            variant="primary"
            title={refusal}
            disabled={refusal !== undefined}
            onClick={() => void conclude()}
          >
            {actionLabel(changed)}
          </Button>
        </>
      }
    >
      <FieldProblems report={report}>
        {entry && (
          <EyePanel
            key={side}
            side={side}
            entry={entry}
            work={work}
            unmade={unmade[side]}
            nightsAllowed={props.nightsAllowed ?? null}
          />
        )}
      </FieldProblems>
    </Dialog>
  );
}
