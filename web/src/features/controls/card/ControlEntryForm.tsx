import { useStored } from "@/core/storage";
import {
  type ControlEntry,
  type ControlPatch,
  DEFAULT_FLUO_VALUE,
  hasFluoValue,
  LONGEST_CONTROL_COMMENT,
  OVER_REFRACTION_TITLE,
  patchEntry,
  SLIT_LAMP,
  SLIT_LAMP_TITLE,
  type SlitLamp,
  STAINING_LABEL,
} from "@/domain/follow-up";
import type { RawMeasures } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { Checkbox, FieldError, TextArea } from "@/ui/Field";
import { useLimitedText } from "@/ui/limited-text";
import { Choice, DepthRow, Group } from "../forms/fields";
import { OverRefractionFields } from "../forms/OverRefractionFields";
import { Choices, fluoCenterPatch } from "../forms/questions";
import { InitialMeasures } from "../InitialMeasures";
import styles from "./card.module.css";

const { fluoCenter: CENTRE, peripheryFluo: PERIPHERY, ...POSITION } = SLIT_LAMP;

interface ControlEntryFormProps {
  side: Side;
  eye: RawMeasures;
  sourceLabel: string;
  entry: ControlEntry | undefined;
  onChange(entry: ControlEntry): void;
}

/** The over-refraction and the slit lamp of a visit that proposes no lens, such as a renewal. */
export function ControlEntryForm({ side, eye, sourceLabel, entry, onChange }: ControlEntryFormProps) {
  const [showInitial, setShowInitial] = useStored("controlShowInitial");
  const { overRef, slitLamp } = patchEntry(entry);
  const change = (patch: ControlPatch) => onChange(patchEntry(entry, patch));
  const note = (patch: SlitLamp) => change({ slitLamp: patch });
  const comment = useLimitedText(
    `Commentaire du contrôle ${side}`,
    slitLamp.comment ?? "",
    LONGEST_CONTROL_COMMENT,
    (comment) => note({ comment }),
  );
  const title = `Contrôle ${side}`;
  return (
    <section className={styles.card} data-side={side} aria-label={title}>
      <h3>{title}</h3>
      <details
        className={styles.initial}
        open={showInitial === "1"}
        onToggle={(event) => setShowInitial(event.currentTarget.open ? "1" : "0")}
      >
        <summary>Réfraction et kératométrie initiales · {sourceLabel}</summary>
        <InitialMeasures eye={eye} refractionTitle="Réfraction lunettes" pupil={false} />
      </details>
      <Group title={OVER_REFRACTION_TITLE}>
        <OverRefractionFields value={overRef} onChange={change} />
      </Group>
      <Group title={SLIT_LAMP_TITLE}>
        <Choices questions={POSITION} answers={slitLamp} onChange={note} />
        <Choice
          question={CENTRE}
          value={slitLamp.fluoCenter === "none" ? undefined : slitLamp.fluoCenter}
          onChange={(state) => note(fluoCenterPatch(slitLamp, state))}
        />
        {hasFluoValue(slitLamp) && (
          <DepthRow
            label="valeur (mm)"
            value={slitLamp.fluoCenterValue ?? DEFAULT_FLUO_VALUE}
            onChange={(fluoCenterValue) => note({ fluoCenterValue })}
          />
        )}
        <Choice
          question={PERIPHERY}
          value={slitLamp.peripheryFluo}
          onChange={(peripheryFluo) => note({ peripheryFluo })}
        />
        <Checkbox
          checked={slitLamp.staining3h9h === true}
          onChange={(staining3h9h) => note({ staining3h9h })}
        >
          {STAINING_LABEL}
        </Checkbox>
        <TextArea
          rows={2}
          aria-label={`Commentaire du contrôle ${side}`}
          placeholder="Commentaire du contrôle…"
          {...comment.field}
        />
        <FieldError>{comment.problem}</FieldError>
      </Group>
    </section>
  );
}
