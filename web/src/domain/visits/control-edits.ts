// What optimising or correcting the lenses of a control changes in its document. Null when there is nothing to do.

import {
  applyOptimisation,
  correctLens,
  hasToolChanges,
  keepRetouches,
  type LensCorrection,
  lensesDiffer,
  madeRetouches,
  newCorrection,
  type Optimisation,
  retouchedOn,
  type ToolChanges,
  undoCorrection,
} from "../follow-up";
import { type ParameterValues, parameter_label, parameterName } from "../lens";
import { formatNumber } from "../numbers";
import { type PerSide, SIDES, type Side } from "../side";
import { changesText } from "./change-texts";
import type { LocalDocument } from "./document";
import { eyeOf, type FittedLens, withEye } from "./eye";
import type { LocalKind } from "./kinds";

export interface ControlEdit {
  document: LocalDocument;
  title: string;
  detail: string;
}

export const controlKindOf = ({ optimisation }: LocalDocument): LocalKind =>
  SIDES.some((side) => optimisation?.[side]) ? "optimisation" : "control";

function described(document: LocalDocument, title: string, detail?: string): ControlEdit {
  const usual =
    controlKindOf(document) === "optimisation"
      ? "Le suivi devient une optimisation ; la lentille d'avant reste visible."
      : "Le suivi redevient un contrôle.";
  return { document, title, detail: detail ?? usual };
}

/** The records with this side's replaced, or removed when there is none. */
function withSide<T>(records: PerSide<T> | undefined, side: Side, record: T | undefined): PerSide<T> {
  const { [side]: _replaced, ...others } = records ?? {};
  return record ? { ...others, [side]: record } : others;
}

const lensOf = (document: LocalDocument, side: Side) => eyeOf(document.eyes, side)?.lens;

const withLens = (
  document: LocalDocument,
  side: Side,
  lens: FittedLens,
  record?: Optimisation,
): LocalDocument => ({
  ...document,
  eyes: withEye(document.eyes, { ...eyeOf(document.eyes, side), side, lens }),
  optimisation: withSide(document.optimisation, side, record),
});

/** Gives the eye the lens of this record. A record that has no tool and changes nothing is dropped. */
function withOptimisation(document: LocalDocument, side: Side, record: Optimisation): LocalDocument {
  const lens = applyOptimisation(record, eyeOf(document.eyes, side));
  if (!hasToolChanges(record.tools) && !lensesDiffer(record.before, lens))
    return withLens(document, side, record.before);
  return withLens(document, side, lens, { ...record, appliedAt: new Date().toISOString() });
}

const withCorrection = (document: LocalDocument, side: Side, correction?: LensCorrection): LocalDocument => ({
  ...document,
  lensCorrections: withSide(document.lensCorrections, side, correction),
});

export function withProposals(stored: LocalDocument, proposals: PerSide<ToolChanges>): ControlEdit | null {
  let document = stored;
  const sides: Side[] = [];
  const dropped: string[] = [];
  const unmade: string[] = [];
  let retouchesRemain = false;
  for (const side of SIDES) {
    const [tools, earlier, lens] = [proposals[side], stored.optimisation?.[side], lensOf(stored, side)];
    if (!tools || !lens || !(earlier || hasToolChanges(tools))) continue;
    const record = { before: earlier?.before ?? lens, tools };
    const eye = eyeOf(stored.eyes, side);
    const retouches = keepRetouches(earlier, record, eye);
    const made = madeRetouches({ ...record, manual: retouches.manual }, eye);
    document = withOptimisation(document, side, { ...record, manual: made.manual });
    sides.push(side);
    dropped.push(...retouches.dropped.map((name) => `${parameter_label(name)} ${side}`));
    unmade.push(
      ...made.unmade.map(
        ({ retouch: [name, value], problems }) =>
          `${parameter_label(name)} ${side} ${formatNumber(value, 2, { trim: true })}, avec la nouvelle proposition elle donnerait ${problems.join(", ")}`,
      ),
    );
    retouchesRemain ||= made.manual.length > 0;
  }

  if (sides.length === 0) return null;
  const undone = sides.filter((side) => !document.optimisation?.[side]);
  if (undone.length === sides.length)
    return described(
      document,
      undone.length > 1 ? "Lentilles OD et OG d'avant remises" : `Lentille ${undone[0]} d'avant remise`,
    );
  const title = sides.length > 1 ? "Lentilles OD et OG optimisées" : `Lentille ${sides[0]} optimisée`;
  const lost = [
    ...(dropped.length > 0
      ? [`Retouche à la main remplacée par la nouvelle proposition : ${dropped.join(", ")}.`]
      : []),
    ...(unmade.length > 0 ? [`Retouche à la main retirée : ${unmade.join(" ; ")}.`] : []),
  ];
  if (lost.length > 0) return described(document, title, lost.join(" "));
  return described(document, title, retouchesRemain ? "Les retouches à la main sont gardées." : undefined);
}

export function withRetouch(
  stored: LocalDocument,
  side: Side,
  name: string,
  value: number,
): ControlEdit | null {
  const lens = lensOf(stored, side);
  if (!lens) return null;
  const earlier: Optimisation = stored.optimisation?.[side] ?? { before: lens, tools: {} };
  const manual = retouchedOn(earlier, lens, [parameterName(name), value], eyeOf(stored.eyes, side));
  const document = withOptimisation(stored, side, { ...earlier, manual });

  const title = `${parameter_label(name)} ${side} retouché`;
  if (!document.optimisation?.[side])
    return described(document, title, "Lentille revenue à celle du contrôle.");
  return described(
    document,
    title,
    `${changesText(lens, lensOf(document, side) ?? lens) || "Valeur inchangée"}.`,
  );
}

export function withoutRetouches(stored: LocalDocument, side: Side): ControlEdit | null {
  const record = stored.optimisation?.[side];
  if (!record) return null;
  return described(
    withOptimisation(stored, side, { ...record, manual: [] }),
    `Retouches ${side} retirées`,
    hasToolChanges(record.tools)
      ? "La lentille reprend les valeurs proposées par l'optimisation."
      : "La lentille redevient celle du contrôle.",
  );
}

export function withoutOptimisation(stored: LocalDocument, side: Side): ControlEdit | null {
  const record = stored.optimisation?.[side];
  return record ? described(withLens(stored, side, record.before), `Lentille ${side} d'avant remise`) : null;
}

/** Without values, only the reason of the existing correction changes. */
export function withCorrectedLens(
  stored: LocalDocument,
  side: Side,
  values: ParameterValues,
  reason: string,
): ControlEdit | null {
  const optimisation = stored.optimisation?.[side];
  const earlier = stored.lensCorrections?.[side];
  const controlled = optimisation?.before ?? lensOf(stored, side);
  if (!controlled || !reason.trim()) return null;
  const correction = newCorrection(controlled, reason, earlier);

  if (Object.keys(values).length === 0) {
    if (!earlier) return null;
    const document = withCorrection(stored, side, { ...earlier, reason: correction.reason });
    return described(document, `Raison de la correction ${side} modifiée`, "La lentille ne change pas.");
  }
  const lens = correctLens(controlled, values);
  const corrects = lensesDiffer({ parameters: correction.previous }, lens);
  return described(
    withCorrection(withLens(stored, side, lens), side, corrects ? correction : undefined),
    `Lentille contrôlée ${side} corrigée`,
    optimisation
      ? "L'optimisation de cet œil est retirée : refaites-la sur la lentille corrigée."
      : "Valeurs gardées telles quelles, avec la raison.",
  );
}

export function withoutCorrection(stored: LocalDocument, side: Side): ControlEdit | null {
  const optimisation = stored.optimisation?.[side];
  const correction = stored.lensCorrections?.[side];
  const controlled = optimisation?.before ?? lensOf(stored, side);
  if (!controlled || !correction) return null;
  return described(
    withCorrection(withLens(stored, side, undoCorrection(controlled, correction)), side),
    `Lentille ${side} du dossier d'avant remise`,
    optimisation
      ? "L'optimisation faite sur la lentille corrigée est retirée."
      : "La correction est annulée.",
  );
}
