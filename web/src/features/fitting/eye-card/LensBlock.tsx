import { type ReactNode, useState } from "react";
import { materialSourceOf } from "@/domain/calculation";
import {
  calculable_model,
  calculableModelsOf,
  LENS_FAMILIES,
  type LensFamily,
  lens_type_label,
  material_and_color_label,
  model_label,
  model_picture,
  offered,
} from "@/domain/lens";
import type { Side } from "@/domain/side";
import { type EyeRecord, type FittedLens, hasMeasures } from "@/domain/visits";
import { useWearerSession } from "@/features/session";
import { Badge } from "@/ui/Badge";
import { cx } from "@/ui/cx";
import { Dialog } from "@/ui/Dialog";
import { OptionGroup, Select } from "@/ui/Field";
import { LensPicture } from "@/views/lens-picture";
import { FamilyBadge } from "../FamilyBadge";
import { MaterialSelect } from "../MaterialSelect";
import parts from "../parts.module.css";
import { Block } from "./Block";
import styles from "./EyeCard.module.css";
import { LensParameters } from "./LensParameters";

const FAMILY_GROUPS: Record<LensFamily, string> = { orthok: "Ortho-K", rigid: "Rigides", soft: "Souples" };

/** The eye's lens: its design, its material, its parameters, then `children`. */
export function LensBlock({ eye, children }: { eye: EyeRecord; children: ReactNode }) {
  const { canChangeDesign } = useWearerSession();
  const { side, lens } = eye;
  const model = lens?.model;
  const choosesDesign = canChangeDesign && hasMeasures(eye);
  if (!model && !lens?.parameters.length && !choosesDesign) return null;

  const badges = (
    <>
      {lens?.type && <Badge>{lens_type_label(lens.type)}</Badge>}
      {model && <FamilyBadge model={model} type={lens.type} />}
    </>
  );
  return (
    <Block title="Lentille" aside={badges}>
      <div className={cx(styles.line, styles.design)}>
        {choosesDesign ? (
          <DesignSelect side={side} model={model} />
        ) : (
          model && <span className={styles.model}>{model_label(model)}</span>
        )}
        {lens && <Material side={side} lens={lens} />}
        {model && <ModelVisual model={model} />}
      </div>
      {choosesDesign && !model && (
        <p className={parts.hint}>
          Choisissez le design : la lentille est calculée sur ce poste avec la réfraction et la kératométrie
          de l'œil.
        </p>
      )}
      {lens && <LensParameters eye={eye} lens={lens} />}
      {lens && children}
    </Block>
  );
}

function designTitle(model: string | undefined, isCalcFile: boolean): string {
  if (!model) return "Choisir le design : la lentille est calculée sur ce poste avec ces mesures";
  return isCalcFile
    ? "Changer de design : la lentille est recalculée sur ce poste"
    : "Essayer un autre design : un calcul local est créé, le dossier Orvane ne change pas";
}

let designGroups: ReactNode;

/** The computed models, in one element that stays the same: a select drawn again leaves its options be. */
function designOptions(): ReactNode {
  designGroups ??= LENS_FAMILIES.map((family) => (
    <OptionGroup
      key={family}
      label={FAMILY_GROUPS[family]}
      options={calculableModelsOf(family).map(({ id }) => ({ value: id, label: model_label(id) }))}
    />
  ));
  return designGroups;
}

function DesignSelect({ side, model }: { side: Side; model?: string }) {
  const { isCalcFile, designBusy, changeLensDesign } = useWearerSession();
  return (
    <Select
      className={styles.model}
      aria-label="Design"
      aria-busy={designBusy}
      title={designTitle(model, isCalcFile)}
      value={model ?? ""}
      onChange={(chosen) => changeLensDesign(side, chosen)}
    >
      {!calculable_model(model) && (
        <option value={model ?? ""} disabled={!model}>
          {model ? model_label(model) : "Choisir la lentille"}
        </option>
      )}
      {designOptions()}
    </Select>
  );
}

function Material({ side, lens }: { side: Side; lens: FittedLens }) {
  const { canChangeDesign, isManualFile, isLocalFile, designBusy, changeLensMaterial } = useWearerSession();
  const offers = canChangeDesign || isManualFile ? offered(materialSourceOf(lens.model), lens.material) : [];
  if (offers.length === 0) {
    const label = material_and_color_label(lens.material, lens.color);
    return label && <span className={styles.material}>{label}</span>;
  }
  return (
    <MaterialSelect
      aria-label="Matériau et teinte"
      aria-busy={designBusy}
      title={
        isLocalFile
          ? "Changer le matériau ou la teinte"
          : "Changer le matériau : un calcul local est créé, le dossier Orvane ne change pas"
      }
      offers={offers}
      material={lens.material}
      color={lens.color}
      onChange={({ material, color }) => changeLensMaterial(side, material, color)}
    />
  );
}

/** The drawing of the model's design, enlarged on a press. */
function ModelVisual({ model }: { model: string }) {
  const [enlarged, setEnlarged] = useState(false);
  const picture = model_picture(model);
  if (!picture) return null;
  return (
    <>
      <button
        type="button"
        className={styles.visual}
        title="Agrandir"
        aria-label={`Agrandir : ${picture.caption}`}
        onClick={() => setEnlarged(true)}
      >
        <LensPicture model={model} size={40} />
      </button>
      {enlarged && (
        <Dialog
          layer="lightbox"
          title={picture.caption}
          subtitle={model_label(model)}
          onClose={() => setEnlarged(false)}
        >
          <LensPicture model={model} size={320} className={styles.enlarged} />
        </Dialog>
      )}
    </>
  );
}
