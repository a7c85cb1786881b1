import { CORNEA_HEALTHY, keysOf, nightsRange, QUESTIONNAIRE_TITLE } from "@/domain/follow-up";
import {
  assessOrthoK,
  CARE_QUESTIONS,
  CONTROL_TIME,
  ORTHOK_LABELS as LABELS,
  ORTHOK_COMPLAINTS,
  type OrthoKAnswers,
  type OrthoKAssessment,
  type OrthoKLens,
  type Questionnaire,
} from "@/domain/follow-up/orthok";
import { normalise_measures } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { Checkbox } from "@/ui/Field";
import {
  Choice,
  Columns,
  ControlledLens,
  DIAMETER_LABEL,
  type Figure,
  Group,
  KeratoAxisRow,
  Note,
  NumberRow,
  Switch,
  YesNo,
} from "./fields";
import type { FormProps } from "./form";
import { CenteringGroup, DiameterGroup, ZoneGroup } from "./OrthoKFit";
import { OverRefractionFields } from "./OverRefractionFields";
import { Choices, COMPLAINT_LEAD } from "./questions";
import { Proposal, signed } from "./results";

const { kps: KERATITIS, ...CARE } = CARE_QUESTIONS;

const curvesOf = (lens: OrthoKLens, { toric, family }: OrthoKAssessment): Figure[] => [
  ["K", lens.K],
  ["K'", toric && lens.Kp],
  ["P", lens.P],
  ["P'", toric && lens.Pp],
  [family === "vmxh" ? "H" : "M", lens.M],
  ["C", toric && lens.C],
];

export function OrthoKForm({ exam, remember, toControl, adjust, nightsAllowed }: FormProps) {
  const assessment = assessOrthoK(exam);
  const { lens, answers, proposal, weight } = assessment;
  const answer: (patch: Partial<OrthoKAnswers>) => void = remember;
  const fit = { exam, assessment, answer };
  return (
    <Columns
      left={
        <>
          <ControlledLens
            title="VMX contrôlée"
            figures={[...curvesOf(lens, assessment), [DIAMETER_LABEL, lens.diameter]]}
          >
            <KeratoAxisRow
              value={assessment.keratoAxis}
              measured={normalise_measures(exam.eye).keratoAxis}
              onChange={(keratoAxis) => adjust({ keratoAxis })}
            />
          </ControlledLens>
          <WearerQuestions
            nightsAllowed={nightsAllowed}
            answers={answers.questionnaire}
            onChange={(patch) => answer({ questionnaire: { ...answers.questionnaire, ...patch } })}
          />
          <Group title="Réfraction complémentaire">
            <OverRefractionFields
              labels={{ sphere: "sphère", cyl: "cyl", axis: "axe" }}
              value={exam.entry.overRef}
              onChange={toControl}
            />
            <Switch
              required
              question={CONTROL_TIME}
              value={answers.controlTime}
              onChange={(controlTime) => answer({ controlTime })}
            />
            <Checkbox checked={answers.proposedToric} onChange={(proposedToric) => answer({ proposedToric })}>
              {LABELS.proposedToric}
            </Checkbox>
            <Checkbox checked={answers.tltChange} onChange={(tltChange) => answer({ tltChange })}>
              {LABELS.tltChange}
            </Checkbox>
          </Group>
        </>
      }
      middle={
        <>
          <DiameterGroup {...fit} />
          <CenteringGroup {...fit} />
          <ZoneGroup {...fit} />
        </>
      }
      result={
        <Proposal
          title="Résultat"
          figures={[
            ["Réfraction complémentaire prise en compte", `${weight * 100} %`],
            ["ØT", formatNumber(proposal.lens.diameter)],
            ...curvesOf(proposal.lens, assessment),
            ["Compl. Øzo", proposal.complOzo !== undefined && `${signed(proposal.complOzo)} mm`],
            [
              "Compl. TLT r1",
              proposal.complTltR1 !== undefined && `${formatNumber(proposal.complTltR1, 0)} µm`,
            ],
          ]}
          messages={proposal.messages}
          assessment={assessment}
          lens={exam.lens}
        />
      }
    />
  );
}

function WearerQuestions({
  answers,
  nightsAllowed,
  onChange,
}: {
  answers: Questionnaire;
  nightsAllowed: number | null;
  onChange(patch: Questionnaire): void;
}) {
  const { complaints, corneaHealthy } = answers;
  return (
    <Group title={QUESTIONNAIRE_TITLE}>
      <NumberRow
        label={LABELS.nights}
        step={1}
        {...nightsRange(nightsAllowed)}
        value={answers.nights}
        onChange={(nights) => onChange({ nights })}
      />
      <Note>{COMPLAINT_LEAD}</Note>
      {keysOf(ORTHOK_COMPLAINTS).map((key) => (
        <YesNo
          key={key}
          label={ORTHOK_COMPLAINTS[key]}
          value={complaints?.[key]}
          onChange={(made) => onChange({ complaints: { ...complaints, [key]: made } })}
        />
      ))}
      <YesNo
        label={CORNEA_HEALTHY}
        value={corneaHealthy}
        onChange={(healthy) => onChange({ corneaHealthy: healthy, kps: undefined })}
      />
      {corneaHealthy === false && (
        <Choice question={KERATITIS} value={answers.kps} onChange={(kps) => onChange({ kps })} />
      )}
      <Choices questions={CARE} answers={answers} onChange={onChange} />
    </Group>
  );
}
