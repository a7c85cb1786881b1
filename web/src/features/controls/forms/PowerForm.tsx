import { overAdditionRange, type Question } from "@/domain/follow-up";
import {
  assessPower,
  MATERIAL_KEYS,
  type MaterialKey,
  POWER_CATEGORIES,
  type PowerAssessment,
  ROTATION_DIRECTION,
  ROTATION_TITLE,
} from "@/domain/follow-up/power";
import { normalise_measures } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { joinPresent } from "@/domain/text";
import {
  Choice,
  Columns,
  ControlledLens,
  DIAMETER_LABEL,
  Group,
  KeratoAxisRow,
  Note,
  NumberRow,
  ROTATION_FIELD,
} from "./fields";
import type { FormProps } from "./form";
import styles from "./forms.module.css";
import { OverRefractionFields } from "./OverRefractionFields";
import { RotationView } from "./RotationView";
import { Proposal, signed, Warnings } from "./results";

const CATEGORY = { label: "Catégorie", choices: POWER_CATEGORIES };
const MATERIAL = {
  label: "Matériau",
  choices: Object.fromEntries(MATERIAL_KEYS.map((key) => [key, key])),
} as Question<MaterialKey>;

export function PowerForm({ exam, remember, toControl, adjust }: FormProps) {
  const assessment = assessPower(exam);
  const { input, answers, result } = assessment;
  const { lens } = input;
  return (
    <Columns
      left={
        <ControlledLens
          figures={[
            [DIAMETER_LABEL, lens.diameter],
            ["add", lens.addition],
            ["r0", lens.r0],
            ["r'0", lens.steepR0],
            ["sphère", signed(lens.sphere)],
            ["cyl", lens.cylinder],
            ["axe cyl", `${lens.axis}°`],
          ]}
        >
          <Choice
            required
            question={CATEGORY}
            value={input.category}
            onChange={(category) => adjust({ category })}
          />
          <Choice
            required
            question={MATERIAL}
            value={assessment.material}
            onChange={(material) => adjust({ material })}
          />
          <KeratoAxisRow
            value={input.keratoAxis}
            measured={normalise_measures(exam.eye).keratoAxis}
            onChange={(keratoAxis) => adjust({ keratoAxis })}
          />
        </ControlledLens>
      }
      middle={
        <>
          <Group title="Réfraction complémentaire (sur-réfraction)">
            <OverRefractionFields
              value={exam.entry.overRef}
              onChange={toControl}
              ranges={{ add: overAdditionRange(exam) }}
            />
          </Group>
          {answers && (
            <Group title={ROTATION_TITLE}>
              <Choice
                required
                question={ROTATION_DIRECTION}
                value={answers.rotationDirection}
                onChange={(rotationDirection) => remember({ rotationDirection })}
              />
              <NumberRow
                label="angle (°)"
                {...ROTATION_FIELD}
                value={answers.rotation}
                onChange={(rotation) => remember({ rotation: rotation ?? 0 })}
              />
              <RotationView clockwise={-input.rotation} />
            </Group>
          )}
        </>
      }
      result={
        <>
          <Proposal
            title="Nouveaux paramètres à commander"
            figures={[
              ["r'0", `${formatNumber(result.steepR0)} mm`],
              ["Sphère", signed(result.sphere)],
              ["Cylindre", result.cylinder || undefined],
              ["Axe", result.cylinder ? `${result.axis}°` : undefined],
              ["Addition", result.addition ? signed(result.addition) : undefined],
              ["Catégorie", POWER_CATEGORIES[result.category]],
            ]}
            assessment={assessment}
            lens={exam.lens}
          />
          <GeometryAdvice {...assessment.advice} />
        </>
      }
    />
  );
}

function GeometryAdvice({ choices, messages }: PowerAssessment["advice"]) {
  return (
    <Group title="Géométrie conseillée">
      {choices.map(({ model, note }, rank) => (
        <p key={model} className={styles.row}>
          <span>{rank === 0 ? "1er choix" : "Autre choix"}</span> <b>{joinPresent([model, note])}</b>
        </p>
      ))}
      <Warnings messages={messages} />
      {choices.length > 0 && (
        <Note>
          Un autre modèle se commande dans un nouveau calcul : seuls les paramètres ci-dessus s'appliquent à
          ce suivi.
        </Note>
      )}
    </Group>
  );
}
