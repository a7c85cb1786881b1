import { joinPresent } from "@/domain/text";
import { lastSegment, titleCase } from "../record/ids";
import type { LensParameter } from "../record/lens-record";
import { displayed_parameters } from "../record/parameter-display";
import { catalogue_entries } from "./catalogue";

const MODEL_LABELS = new Map(catalogue_entries.map(({ id, label }) => [lastSegment(id), label])).set(
  "vantor_k",
  "Vantor K",
);

export function model_label(id: string): string {
  const key = lastSegment(id);
  const pair = id.split(":").slice(-2).join("_");
  return MODEL_LABELS.get(key) ?? MODEL_LABELS.get(pair) ?? titleCase(key);
}

/** One line: the model, then the first `count` parameters, as in "NERIO DS · r07,8 Sph−2 OT9,5". */
export function lens_summary(
  lens: { model?: string | null; parameters?: readonly LensParameter[] | null } | null | undefined,
  count = 4,
): string {
  const shown = displayed_parameters(lens?.parameters).slice(0, count);
  return joinPresent([
    lens?.model && model_label(lens.model),
    shown.map(({ label, value }) => label + value).join(" "),
  ]);
}

interface FamilyBadge {
  id: "myopia" | "single" | "progressive" | "orthok";
  label: string;
  color: string;
}

const FAMILY_BADGES: Readonly<Record<FamilyBadge["id"], FamilyBadge>> = {
  myopia: { id: "myopia", label: "Contrôle myopie", color: "#41748D" },
  single: { id: "single", label: "Unifocale", color: "#008755" },
  progressive: { id: "progressive", label: "Progressive", color: "#840B55" },
  orthok: { id: "orthok", label: "Ortho-K", color: "#004C97" },
};

export const isMultifocalModel = (modelId: string): boolean => /prog|multifocal|ilvo_|:torvek/.test(modelId);

/** What a lens is for, with the colour that marks it in lists and reports. */
export function family_badge(modelId?: string | null, type?: string | null): FamilyBadge {
  const model = modelId?.toLowerCase() ?? "";
  if (/duruzuzodo|zymora|:nerio_zym/.test(model)) return FAMILY_BADGES.myopia;
  if (type?.toLowerCase().includes("orthok") || /:orthok:|vmx/.test(model)) return FAMILY_BADGES.orthok;
  return isMultifocalModel(model) ? FAMILY_BADGES.progressive : FAMILY_BADGES.single;
}
