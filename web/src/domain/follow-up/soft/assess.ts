import { model_label, PARAM, parameterValues } from "@/domain/lens";
import { changesFrom, fitChanges } from "../changes";
import { newAxis } from "../crossed-cylinders";
import type { Assessment, Examination } from "../examination";
import { firstSoftAnswers, type SoftAnswers, softSummary } from "./answers";
import { readSoftLens, type SoftLens } from "./lens";
import { optimiseSoft, type SoftProposal } from "./optimise";

interface SoftAssessment extends Assessment {
  lens: SoftLens;
  answers: SoftAnswers;
  proposal: SoftProposal;
  /** The index of the chosen geometry. */
  choice: number;
}

const otherModelWarning = ({ model, cylinder }: SoftLens) =>
  `Géométrie à changer : ${model_label(model)}. La puissance (sphère${cylinder ? ", cylindre, axe" : ""}) ` +
  "n'est pas appliquée ici : commandez la nouvelle lentille dans Orvane.";

/** The form of a soft lens: fit and power together. */
export function assessSoft(exam: Examination): SoftAssessment {
  const stored: { answers?: SoftAnswers; choice?: number } = exam.answers.soft ?? {};
  const lens = readSoftLens(exam.lens);
  const answers = stored.answers ?? firstSoftAnswers(exam.entry.slitLamp);
  const proposal = optimiseSoft(lens, exam.entry.overRef, answers);
  const choice = Math.min(stored.choice ?? 0, proposal.choices.length - 1);
  const chosen = proposal.choices[choice].lens;

  const held = parameterValues(exam.lens.parameters);
  const sameModel = chosen.model === lens.model;
  // A lens read without its diameter, base curve, cylinder or axis is assessed on usual ones, which are not its
  // own: nothing worked out of them is given to it. Crossed with a cylinder over it, a toric lens's cylinder and
  // axis make its sphere too; without a cylinder over it, the sphere is the lens's and the over-refraction's.
  const has = (name: string) => held[name] !== undefined;
  const ownCylinder = lens.cylinder !== undefined && has(PARAM.cylinder) && has(PARAM.cylinderAxis);
  const sphereOwn = lens.cylinder === undefined || ownCylinder || exam.entry.overRef.cyl === 0;
  const changes = [
    ...(has(PARAM.totalDiameter) && has(PARAM.baseCurve) ? fitChanges(held, chosen.diameter, chosen.r0) : []),
    ...changesFrom(held, {
      ...(sameModel && sphereOwn && { [PARAM.sphere]: chosen.sphere }),
      ...(sameModel &&
        ownCylinder && {
          [PARAM.cylinder]: chosen.cylinder ?? 0,
          [PARAM.cylinderAxis]: newAxis(chosen.axis, held[PARAM.cylinderAxis]),
        }),
      [PARAM.addition]: chosen.addition,
    }),
  ];
  const warning = sameModel ? undefined : otherModelWarning(chosen);
  return { lens, answers, proposal, choice, changes, warning, summary: softSummary(answers) };
}
