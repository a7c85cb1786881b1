import { Copy } from "lucide-react";
import { useState } from "react";
import { useBeforeClose } from "@/core/closing";
import {
  type ControlWork,
  copiedQuestionnaire,
  hasToolChanges,
  type OptimAnswers,
  type ToolChanges,
  toolsToApply,
} from "@/domain/follow-up";
import { model_label } from "@/domain/lens";
import { otherSide, type PerSide, SIDES, type Side } from "@/domain/side";
import { NO_VALUE } from "@/domain/topography";
import { SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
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
  onApply(changes: PerSide<ToolChanges>, work: ControlWork): void;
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
  const changed = SIDES.filter((side) => hasToolChanges(works[side].outcome?.tools));
  const copy = work.exam && other.exam && copiedQuestionnaire(other.exam, work.exam);
  // A refused answer is never taken, so the lens it would change is not applied without it.
  const { problems, report } = useFieldProblems();

  const close = () => props.onClose(workOf(works));
  useBeforeClose(close);

  function conclude() {
    const changes = toolsToApply(
      { OD: works.OD.outcome?.tools, OG: works.OG.outcome?.tools },
      // Only answers changed now undo an earlier optimisation: the form's own settings are not kept.
      {
        OD: eyes.OD?.optimised === true && works.OD.touched,
        OG: eyes.OG?.optimised === true && works.OG.touched,
      },
    );
    if (Object.keys(changes).length > 0) props.onApply(changes, workOf(works));
    else close();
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
            <FinalLens side={side} controlled={work.exam.lens} proposed={work.outcome.proposed} />
          )}
          {copy && (
            <Button icon={Copy} onClick={() => work.remember(...copy)}>
              Reprendre le questionnaire de l'{otherSide(side)}
            </Button>
          )}
          <Button variant="primary" title={problems[0]} disabled={problems.length > 0} onClick={conclude}>
            {actionLabel(changed)}
          </Button>
        </>
      }
    >
      <FieldProblems report={report}>
        {entry && <EyePanel key={side} side={side} entry={entry} work={work} />}
      </FieldProblems>
    </Dialog>
  );
}
