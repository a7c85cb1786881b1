import { useId } from "react";
import {
  additionLabel,
  assessSoft,
  SOFT_LABELS,
  SOFT_QUESTIONS,
  type SoftAnswers,
  type SoftLens,
} from "@/domain/follow-up/soft";
import { model_label } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { joinPresent } from "@/domain/text";
import { Checkbox } from "@/ui/Field";
import {
  Columns,
  ControlledLens,
  DIAMETER_LABEL,
  type Figure,
  Group,
  NumberRow,
  ROTATION_FIELD,
  Switch,
} from "./fields";
import { answerer, type FormProps } from "./form";
import { OverRefractionFields } from "./OverRefractionFields";
import { Choices, Complaints } from "./questions";
import { Proposal, signed, withDelta } from "./results";

const REFRACTION_LABELS = { sphere: "Sphère", cyl: "Cylindre", axis: "Axe", add: "Addition" };
const DIRECTION = { label: "Sens", choices: { SAM: "SAM", SIAM: "SIAM" } };

const additionOf = ({ model, addition }: SoftLens): Figure => [
  "Addition",
  addition !== undefined && additionLabel(model, addition),
];

export function SoftForm({ exam, remember, toControl }: FormProps) {
  const radioName = useId();
  const assessment = assessSoft(exam);
  const { lens, answers, proposal, choice } = assessment;
  const next = proposal.choices[choice].lens;
  const answer = answerer<SoftAnswers>(answers, remember);
  return (
    <Columns
      left={
        <>
          <ControlledLens
            figures={[
              [DIAMETER_LABEL, lens.diameter],
              ["r0", lens.r0],
              ["Sphère", signed(lens.sphere)],
              ["Cylindre", lens.cylinder ?? false],
              ["Axe", lens.axis !== undefined && `${lens.axis}°`],
              additionOf(lens),
            ]}
          />
          <Group title="Réfraction complémentaire">
            <OverRefractionFields
              labels={REFRACTION_LABELS}
              value={exam.entry.overRef}
              onChange={toControl}
            />
          </Group>
          <Group title={SOFT_LABELS.satisfaction}>
            <Complaints answers={answers} onChange={answer} />
          </Group>
        </>
      }
      middle={
        <Group title={SOFT_LABELS.biomicroscopy}>
          {lens.cylinder !== undefined && (
            <>
              <NumberRow
                label="Rotation (°)"
                {...ROTATION_FIELD}
                value={answers.rotation}
                onChange={(rotation) => answer({ rotation })}
              />
              <Switch
                required
                question={DIRECTION}
                value={answers.clockwise === false ? "SIAM" : "SAM"}
                onChange={(direction) => answer({ clockwise: direction === "SAM" })}
              />
            </>
          )}
          <Choices questions={SOFT_QUESTIONS} answers={answers} onChange={answer} />
        </Group>
      }
      result={
        <Proposal
          title="Résultat"
          choices={
            proposal.choices.length > 1 &&
            proposal.choices.map(({ lens: { model }, note }, index) => (
              <Checkbox
                key={model}
                type="radio"
                name={radioName}
                checked={index === choice}
                onChange={() => remember({ choice: index })}
              >
                {joinPresent([model_label(model), note])}
              </Checkbox>
            ))
          }
          figures={[
            ["Modèle", model_label(next.model)],
            ["ØT", withDelta(formatNumber(next.diameter), proposal.otApplied)],
            ["r0", withDelta(formatNumber(next.r0), proposal.r0Applied)],
            ["Sphère", signed(next.sphere)],
            ["Cylindre", next.cylinder !== undefined && `${formatNumber(next.cylinder)} × ${next.axis}°`],
            additionOf(next),
          ]}
          messages={proposal.messages}
          assessment={assessment}
          lens={exam.lens}
        />
      }
    />
  );
}
