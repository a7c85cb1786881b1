import {
  type ControlPatch,
  DEFAULT_FLUO_VALUE,
  hasFluoValue,
  OVER_REFRACTION_TITLE,
  patchEntries,
  readControlEntry,
  SLIT_LAMP,
  SLIT_LAMP_TITLE,
  type SlitLampField,
} from "@/domain/follow-up";
import type { Side } from "@/domain/side";
import { eyeOf } from "@/domain/visits";
import { Checkbox, Field, Select, TextArea } from "@/ui/Field";
import { NumberField } from "@/ui/NumberField";
import styles from "./control-entry.module.css";
import { InitialMeasures } from "./InitialMeasures";
import { useWearerSession } from "./useWearerSession";

const OVER_REFRACTION_FIELDS = [
  { key: "sphere", label: "sphère", step: 0.25, signed: true },
  { key: "cyl", label: "cyl", step: 0.25, signed: true },
  { key: "axis", label: "axe", step: 5, decimals: 0, min: 0, max: 180 },
  { key: "add", label: "add", step: 0.25, signed: true },
] as const;

/** The over-refraction and the slit lamp of one eye of the open follow-up. Each change is saved by itself. */
export function ControlEntryForm({ side }: { side: Side }) {
  const { selectedFile, controlData, saveControlData, fileLabel } = useWearerSession();
  const { overRef, slitLamp } = readControlEntry(controlData[side]);
  const change = (patch: ControlPatch) => saveControlData(patchEntries(controlData, { [side]: patch }));

  function finding(field: SlitLampField) {
    const { label, choices } = SLIT_LAMP[field];
    const unset = field === "fluoCenter" ? "none" : "";
    const options = [[unset, "—"], ...Object.entries(choices)].map(([value, label]) => ({ value, label }));
    return (
      <Field label={label}>
        <Select<string>
          options={options}
          value={slitLamp[field] ?? unset}
          onChange={(value) => change({ slitLamp: { [field]: value || undefined } })}
        />
      </Field>
    );
  }

  return (
    <section className={styles.form} aria-label={`Contrôle ${side}`}>
      <h3>Contrôle {side}</h3>
      <InitialMeasures
        eye={eyeOf(selectedFile?.eyes, side)}
        sourceLabel={fileLabel(selectedFile?.dossiers?.[side] ?? selectedFile?.lensSources?.[side])}
      />
      <h4>{OVER_REFRACTION_TITLE}</h4>
      <div className={styles.numbers}>
        {OVER_REFRACTION_FIELDS.map(({ key, label, ...field }) => (
          <Field key={key} label={label}>
            <NumberField
              {...field}
              value={overRef[key]}
              onChange={(value) => value !== null && change({ overRef: { [key]: value } })}
            />
          </Field>
        ))}
      </div>
      <h4>{SLIT_LAMP_TITLE}</h4>
      <div className={styles.findings}>
        {finding("verticalCentering")}
        {finding("horizontalCentering")}
        {finding("mobility")}
        {finding("apicalRotation")}
        {finding("fluoCenter")}
        {hasFluoValue(slitLamp) && (
          <Field label="valeur (mm)">
            <NumberField
              step={0.05}
              min={0}
              value={slitLamp.fluoCenterValue ?? DEFAULT_FLUO_VALUE}
              onChange={(value) => value !== null && change({ slitLamp: { fluoCenterValue: value } })}
            />
          </Field>
        )}
        {finding("peripheryFluo")}
      </div>
      <Checkbox
        checked={slitLamp.staining3h9h ?? false}
        onChange={(staining3h9h) => change({ slitLamp: { staining3h9h } })}
      >
        Kératite 3h-9h
      </Checkbox>
      <TextArea
        rows={2}
        aria-label="Commentaire du contrôle"
        placeholder="Commentaire du contrôle…"
        value={slitLamp.comment ?? ""}
        onChange={(comment) => change({ slitLamp: { comment } })}
      />
    </section>
  );
}
