import {
  DEFAULT_FLUO_VALUE,
  type NumberRange,
  OVER_REFRACTION_FIELDS,
  overAdditionRange,
  QUESTIONNAIRE_TITLE,
} from "@/domain/follow-up";
import {
  assessSolance,
  SOLANCE_LABELS as LABELS,
  SOLANCE_FLUO,
  SOLANCE_SHEET,
  SOLANCE_VISION,
  type SolanceAnswers,
} from "@/domain/follow-up/rigid";
import { formatNumber } from "@/domain/numbers";
import {
  Choice,
  Columns,
  ControlledLens,
  DepthRow,
  DIAMETER_LABEL,
  FollowUp,
  Group,
  Note,
  NumberRow,
  Switch,
  YesNo,
} from "./fields";
import { answerer, type FormProps } from "./form";
import { Choices, Complaints } from "./questions";
import { Proposal, signed, withDelta } from "./results";

const { centering: CENTERING, ...REST_OF_SHEET } = SOLANCE_SHEET;
// Over-refractions of the near and intermediate power, which may come down as an addition's may.
const POWER_FIELD = { step: 0.25, ...OVER_REFRACTION_FIELDS.add };

interface AnswersProps {
  answers: SolanceAnswers;
  answer(patch: SolanceAnswers): void;
}

export function SolanceForm({ exam, remember, toControl }: FormProps) {
  const assessment = assessSolance(exam);
  const { lens, answers, proposal } = assessment;
  const answer = answerer<SolanceAnswers>(answers, remember);
  return (
    <Columns
      left={
        <>
          <ControlledLens
            figures={[
              [DIAMETER_LABEL, lens.diameter],
              ["r0", lens.r0],
              ["Prisme", lens.prism],
              ["Addition", lens.addition],
              ["F'v VI", lens.intermediatePower],
            ]}
          />
          <WearerQuestions
            answers={answers}
            answer={answer}
            nearRange={overAdditionRange(exam)}
            onNear={(add) => toControl({ overRef: { add } })}
          />
        </>
      }
      middle={<FittingSheet answers={answers} answer={answer} />}
      result={
        <Proposal
          title="Résultat"
          figures={[
            ["ØT", withDelta(formatNumber(proposal.diameter), proposal.otApplied)],
            ["r0", withDelta(formatNumber(proposal.r0), proposal.r0Applied)],
            ["Prisme", proposal.prism],
            ["Addition", signed(proposal.addition)],
            ["F'v VI", signed(proposal.intermediatePower)],
          ]}
          messages={proposal.messages}
          assessment={assessment}
          lens={exam.lens}
        />
      }
    />
  );
}

interface WearerQuestionsProps extends AnswersProps {
  /** The near over-refraction adds to the lens's addition: the total stays within what is made. */
  nearRange: NumberRange;
  onNear(addition: number): void;
}

function WearerQuestions({ answers, answer, nearRange, onNear }: WearerQuestionsProps) {
  const distance = (
    <FollowUp>
      <Choice
        question={SOLANCE_VISION.vlHead}
        value={answers.vlHead}
        onChange={(vlHead) => answer({ vlHead })}
      />
      {answers.vlHead === "none" && (
        <YesNo
          label={LABELS.vlUnstable}
          value={answers.vlUnstable}
          onChange={(vlUnstable) => answer({ vlUnstable })}
        />
      )}
    </FollowUp>
  );
  const near = (
    <FollowUp>
      <Switch
        question={SOLANCE_VISION.translation}
        value={answers.translation}
        onChange={(translation) => answer({ translation })}
      />
      {answers.translation === "good" && (
        <NumberRow
          label={LABELS.near}
          step={0.25}
          {...nearRange}
          value={answers.nearOverRefraction}
          onChange={(addition) => onNear(addition ?? 0)}
        />
      )}
    </FollowUp>
  );
  const intermediate = (
    <FollowUp>
      <NumberRow
        label={LABELS.intermediate}
        {...POWER_FIELD}
        value={answers.intermediateOverRefraction}
        onChange={(intermediateOverRefraction) => answer({ intermediateOverRefraction })}
      />
    </FollowUp>
  );
  return (
    <Group title={QUESTIONNAIRE_TITLE}>
      <Complaints
        answers={answers}
        onChange={answer}
        details={{ vl: distance, vp: near, vi: intermediate }}
      />
    </Group>
  );
}

function FittingSheet({ answers, answer }: AnswersProps) {
  const { fluo } = answers;
  return (
    <Group title={LABELS.sheet}>
      <Choice
        question={CENTERING}
        value={answers.centering}
        onChange={(centering) => answer({ centering })}
      />
      {answers.centering === "decenteredUp" && (
        <FollowUp>
          <YesNo
            label={LABELS.comesDown}
            value={answers.comesDownWhenLidLifted}
            onChange={(comesDownWhenLidLifted) => answer({ comesDownWhenLidLifted })}
          />
        </FollowUp>
      )}
      <Choices questions={REST_OF_SHEET} answers={answers} onChange={answer} />
      <Choice
        question={SOLANCE_FLUO}
        value={fluo?.state}
        onChange={(state) => answer({ fluo: state && { state, value: fluo?.value ?? DEFAULT_FLUO_VALUE } })}
      />
      {fluo && fluo.state !== "aligned" && (
        <FollowUp>
          <DepthRow
            label="De (mm)"
            value={fluo.value}
            onChange={(value) => answer({ fluo: { ...fluo, value } })}
          />
        </FollowUp>
      )}
      <Note>Image fluo visée : serrée de 0,05.</Note>
    </Group>
  );
}
