// Which forms a lens gets, and what they make of an eye together.
import { asObject, type JsonObject } from "@/domain/json";
import { calculable_model, type LensRecord, model_label } from "@/domain/lens";
import { joinPresent } from "@/domain/text";
import type { EyeAnswers, FormKey } from "./answers";
import type { Assessment, Examination } from "./examination";
import { type LensKind, lensKind } from "./lens-kind";
import { applyOptimisation, type ToolChanges, type ToolKey } from "./optimisation";
import { assessOrthoK } from "./orthok/assess";
import { assessPower } from "./power/assess";
import { listedCategory } from "./power/categories";
import { rangeOf } from "./power/ranges";
import { COMPLAINTS } from "./questions";
import { assessRigidFit } from "./rigid/general";
import { assessSolance } from "./rigid/solance";
import { assessSoft } from "./soft/assess";

const FORMS_OF: Record<LensKind, readonly FormKey[]> = {
  vmx: ["vmx"],
  soft: ["soft"],
  solance: ["solance", "rigid"],
  rigid: ["lrpg", "rigid"],
};

const FORM_RULES: Record<FormKey, { tool: ToolKey; assess: (exam: Examination) => Assessment }> = {
  vmx: { tool: "vmx", assess: assessOrthoK },
  soft: { tool: "soft", assess: assessSoft },
  solance: { tool: "lrpg", assess: assessSolance },
  lrpg: { tool: "lrpg", assess: assessRigidFit },
  rigid: { tool: "rigid", assess: assessPower },
};

export function formsOf(lens: LensRecord | null | undefined): readonly FormKey[] {
  const kind = lensKind(lens);
  return kind ? FORMS_OF[kind] : [];
}

interface EyeOutcome {
  /** Only the tools that change something. */
  tools: ToolChanges;
  proposed: LensRecord;
  /** To be stored: each form's answers with their summary. */
  answers: EyeAnswers;
}

export function concludeEye(exam: Examination): EyeOutcome {
  const tools: ToolChanges = {};
  const answers = { ...exam.answers };
  for (const form of formsOf(exam.lens)) {
    const { tool, assess } = FORM_RULES[form];
    const { changes, summary } = assess(exam);
    if (changes.length > 0) tools[tool] = changes;
    answers[form] = { ...answers[form], summary };
  }
  return { tools, answers, proposed: applyOptimisation({ before: exam.lens, tools }, exam.eye) };
}

/** The answers that are about the wearer rather than the lens, and so may serve for both eyes. */
const SATISFACTION = [...Object.keys(COMPLAINTS), "corneaHealthy"];
const SHARED = { soft: SATISFACTION, solance: [...SATISFACTION, "vlHead", "vlUnstable"] };

/** The form to change, and how, for an eye to take the other's questionnaire. Null when they have none in common. */
export function copiedQuestionnaire(from: Examination, to: Examination): [FormKey, JsonObject] | null {
  const kind = lensKind(from.lens);
  if (kind === null || kind === "rigid" || kind !== lensKind(to.lens)) return null;
  if (kind === "vmx") return [kind, { questionnaire: from.answers.vmx?.questionnaire ?? {} }];
  const given = asObject(from.answers[kind]?.answers);
  const own = kind === "soft" ? assessSoft(to).answers : asObject(to.answers[kind]?.answers);
  return [kind, { answers: { ...own, ...Object.fromEntries(SHARED[kind].map((key) => [key, given[key]])) } }];
}

/** What the fitter must know of a proposal for a model that the lens engine does not compute. Else null. */
export function uncomputedNotice(lens: LensRecord): { title: string; text: string } | null {
  if (calculable_model(lens.model)) return null;
  const label = model_label(lens.model) || "Cette lentille";
  const rigidLimits = joinPresent([
    "pas d'image fluo simulée",
    "valeurs non ramenées aux pas de fabrication",
    !rangeOf(label) && "pas de géométrie conseillée (gamme inconnue)",
    !listedCategory(label) && "catégorie de puissance déduite de la lentille, à vérifier",
  ]);
  const limits =
    lensKind(lens) === "soft"
      ? "les valeurs proposées ne sont pas ramenées aux pas de fabrication du modèle."
      : `${rigidLimits}. La sphère suit le r0 de 5 D par mm (ménisque de larmes), comme Orvane.`;
  return {
    title: `${label} n'est pas calculée par Orvane`,
    text: `${limits} Vérifiez la lentille finale avant de commander.`,
  };
}
