import { model_label, normalise_measures, PARAM, type ParameterValues, parameterValues } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { type Change, changesFrom } from "../changes";
import { minusCylinderForm, type OverRefraction } from "../control-entry";
import { newAxis } from "../crossed-cylinders";
import type { Assessment, Examination } from "../examination";
import { lensKind } from "../lens-kind";
import { rowsOf } from "../questions";
import { solanceNearAddition } from "../rigid/solance";
import { calculatePower, type PowerInput, type PowerLens, type PowerResult } from "./calculate";
import { categoryOf } from "./categories";
import { adviseGeometry, type GeometryAdvice } from "./geometry-advice";
import { knownMaterialKey, type MaterialKey, refractiveIndex } from "./materials";

export const ROTATION_TITLE = "Rotation de la lentille";
export const ROTATION_DIRECTION = {
  label: "sens",
  choices: { SAM: "SAM (horaire)", SIAM: "SIAM (anti-horaire)" },
} as const;

interface RotationAnswers {
  rotationDirection: keyof typeof ROTATION_DIRECTION.choices;
  /** Degrees. */
  rotation: number;
}

export interface PowerAssessment extends Assessment {
  input: PowerInput;
  material: MaterialKey;
  /** Null for a spherical lens, whose rotation does not matter. */
  answers: RotationAnswers | null;
  result: PowerResult;
  advice: GeometryAdvice;
}

function readLens(held: ParameterValues): PowerLens {
  const r0 = held[PARAM.baseCurve] ?? 7.85;
  return {
    diameter: held[PARAM.totalDiameter] ?? 9.5,
    r0,
    steepR0: held[PARAM.steepBaseCurve] ?? r0,
    sphere: held[PARAM.sphere] ?? 0,
    cylinder: held[PARAM.cylinder] ?? 0,
    axis: held[PARAM.cylinderAxis] ?? 0,
    addition: held[PARAM.addition] ?? 0,
  };
}

const changesOf = (held: ParameterValues, result: PowerResult): Change[] =>
  changesFrom(held, {
    [PARAM.sphere]: result.sphere,
    ...(PARAM.cylinder in held && {
      [PARAM.cylinder]: result.cylinder,
      [PARAM.cylinderAxis]:
        result.cylinder === 0 ? undefined : newAxis(result.axis, held[PARAM.cylinderAxis]),
    }),
    ...(PARAM.addition in held && { [PARAM.addition]: result.addition }),
    ...(PARAM.steepBaseCurve in held && { [PARAM.steepBaseCurve]: result.steepR0 }),
  });

/** A Solance progressive's addition follows its fit's answers: the near over-refraction may not all count. */
function overRefractionOf(exam: Examination): OverRefraction {
  const overRefraction = minusCylinderForm(exam.entry.overRef);
  return lensKind(exam.lens) === "solance"
    ? { ...overRefraction, add: solanceNearAddition(exam) }
    : overRefraction;
}

/** The power step of every rigid lens. */
export function assessPower(exam: Examination): PowerAssessment {
  const { settings } = exam;
  const held = parameterValues(exam.lens.parameters);
  const lens = readLens(held);
  const label = model_label(exam.lens.model);
  const category = settings.category ?? categoryOf(label, lens);
  const own = knownMaterialKey(exam.lens.material);
  const material = settings.material ?? own ?? "XO";
  // Every radius and power here is for the index chosen: on a lens of another known material it would be wrong.
  const otherMaterial = own !== undefined && material !== own;

  const { rotationDirection = "SAM", rotation = 0 }: Partial<RotationAnswers> = exam.answers.rigid ?? {};
  const answers = category === "US" || category === "MS" ? null : { rotationDirection, rotation };
  const angle = answers?.rotation ?? 0;
  const input = {
    lens,
    category,
    keratoAxis: settings.keratoAxis ?? normalise_measures(exam.eye).keratoAxis ?? 0,
    index: refractiveIndex(material),
    overRefraction: overRefractionOf(exam),
    rotation: rotationDirection === "SIAM" ? angle : -angle,
  };
  const result = calculatePower(input);
  return {
    input,
    material,
    answers,
    result,
    advice: adviseGeometry(label, input, result),
    changes: otherMaterial ? [] : changesOf(held, result),
    warning: otherMaterial
      ? `Calcul fait en ${material} : la lentille contrôlée est en ${own}, rien n'est appliqué. Un autre matériau se commande dans un nouveau calcul.`
      : result.cylinder !== 0 && !(PARAM.cylinder in held)
        ? `Cylindre ${formatNumber(result.cylinder)} proposé : il faut une lentille torique, il n'est pas appliqué.`
        : undefined,
    summary: rowsOf(ROTATION_TITLE, [
      [
        "Rotation",
        angle !== 0 &&
          `${formatNumber(angle, 1, { trim: true })}° ${ROTATION_DIRECTION.choices[rotationDirection]}`,
      ],
    ]),
  };
}
