import { DEFAULT_FLUO_VALUE, hasFluoValue, type SlitLamp, STAINING_LABEL } from "@/domain/follow-up";
import {
  assessRigidFit,
  BIOMICROSCOPY,
  FLUO_CENTER,
  FLUO_PERIPHERY,
  RIGID_LABELS,
  VALIDATED,
} from "@/domain/follow-up/rigid";
import { formatNumber } from "@/domain/numbers";
import { Checkbox } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Choice, Columns, ControlledLens, DepthRow, DIAMETER_LABEL, Group, Note } from "./fields";
import type { FormProps } from "./form";
import { Choices, fluoCenterPatch } from "./questions";
import { Proposal, withDelta } from "./results";

export function RigidFitForm({ exam, remember, toControl, adjust }: FormProps) {
  const assessment = assessRigidFit(exam);
  const { lens, proposal } = assessment;
  const { slitLamp } = exam.entry;
  const note = (patch: SlitLamp) => toControl({ slitLamp: patch });
  return (
    <Columns
      left={
        <Group title="Biomicroscopie">
          <Choices questions={BIOMICROSCOPY} answers={slitLamp} onChange={note} />
          <Checkbox
            checked={assessment.lostLenses}
            onChange={(lostLenses) => remember({ answers: { lostLenses } })}
          >
            {RIGID_LABELS.lostLenses}
          </Checkbox>
          <Checkbox
            checked={slitLamp.staining3h9h === true}
            onChange={(staining3h9h) => note({ staining3h9h })}
          >
            {STAINING_LABEL}
          </Checkbox>
        </Group>
      }
      middle={
        <>
          <ControlledLens
            figures={[
              [DIAMETER_LABEL, lens.diameter],
              ["r0", lens.r0],
            ]}
          />
          <Group title="Image fluo">
            <Choice
              required
              question={FLUO_CENTER}
              value={slitLamp.fluoCenter ?? "none"}
              onChange={(state) => note(fluoCenterPatch(slitLamp, state))}
            />
            {hasFluoValue(slitLamp) && (
              <DepthRow
                label="Valeur (mm)"
                value={slitLamp.fluoCenterValue ?? DEFAULT_FLUO_VALUE}
                onChange={(fluoCenterValue) => note({ fluoCenterValue })}
              />
            )}
            <Choice
              question={FLUO_PERIPHERY}
              value={slitLamp.peripheryFluo}
              onChange={(peripheryFluo) => note({ peripheryFluo })}
            />
          </Group>
        </>
      }
      result={
        <>
          <Proposal
            title="Proposition"
            figures={[
              ["ØT proposé", withDelta(`${formatNumber(proposal.otNew)} mm`, proposal.otApplied)],
              ["r0 proposé", withDelta(`${formatNumber(proposal.r0New)} mm`, proposal.r0Applied)],
            ]}
            messages={proposal.messages.filter((message) => message !== VALIDATED)}
            assessment={assessment}
            lens={exam.lens}
          >
            <Checkbox checked={assessment.allGreen} onChange={(allGreen) => remember({ allGreen })}>
              {RIGID_LABELS.allGreen}
            </Checkbox>
            <Checkbox
              checked={assessment.significantOverRefraction}
              onChange={(significantOverRefraction) => adjust({ significantOverRefraction })}
            >
              Réfraction compl. significative (&gt;0.25)
            </Checkbox>
            {proposal.validated && <Notice tone="success">{VALIDATED}</Notice>}
          </Proposal>
          <Note>
            {assessment.step.coupled
              ? "Valeur du « pas » ØT/r0 à confirmer avec Tavrelis."
              : "Zone optique fixe : ØT par pas de 0,30, sans toucher au r0."}
          </Note>
        </>
      }
    />
  );
}
