import type { ComponentType } from "react";
import {
  type FormKey,
  formsOf,
  LONGEST_CONTROL_COMMENT,
  type UnmadeChange,
  uncomputedNotice,
} from "@/domain/follow-up";
import type { Side } from "@/domain/side";
import { Field, TextArea } from "@/ui/Field";
import { useLimitedText } from "@/ui/limited-text";
import { Notice } from "@/ui/Notice";
import type { FormProps } from "../forms/form";
import { OrthoKForm } from "../forms/OrthoKForm";
import { PowerForm } from "../forms/PowerForm";
import { RigidFitForm } from "../forms/RigidFitForm";
import { SoftForm } from "../forms/SoftForm";
import { SolanceForm } from "../forms/SolanceForm";
import { InitialMeasures } from "../InitialMeasures";
import { ControlPictures } from "./ControlPictures";
import type { EyeEntry } from "./entry";
import type { EyeWork } from "./useEyeWork";
import styles from "./window.module.css";

const FORMS: Record<FormKey, { Form: ComponentType<FormProps>; step?: string }> = {
  vmx: { Form: OrthoKForm },
  soft: { Form: SoftForm },
  solance: { Form: SolanceForm, step: "1. Adaptation" },
  lrpg: { Form: RigidFitForm, step: "1. Adaptation" },
  rigid: { Form: PowerForm, step: "2. Puissance" },
};

interface EyePanelProps {
  side: Side;
  entry: EyeEntry;
  work: EyeWork;
  /** Why the proposed lens cannot be made: it is not applied. */
  unmade: readonly UnmadeChange[];
  nightsAllowed: number | null;
}

export function EyePanel({ side, entry, work, unmade, nightsAllowed }: EyePanelProps) {
  const { exam, toControl, adjust } = work;
  const notice = exam && uncomputedNotice(exam.lens);
  const comment = useLimitedText(
    `Commentaire du contrôle ${side}`,
    work.entry.slitLamp.comment ?? "",
    LONGEST_CONTROL_COMMENT,
    (comment) => toControl({ slitLamp: { comment } }),
  );
  return (
    <div className={styles.panel} role="tabpanel" aria-label={side}>
      <div className={styles.recall}>
        <h3>Rappel · {entry.sourceLabel}</h3>
        <InitialMeasures eye={entry.eye} refractionTitle="Réfraction initiale" />
      </div>
      {notice && (
        <Notice tone="warning">
          <b>{notice.title}</b> : {notice.text}
        </Notice>
      )}
      <ControlPictures side={side} entry={entry} proposed={work.outcome?.proposed} />
      {!exam && <Notice>Pas de lentille à contrôler sur cet œil.</Notice>}
      {exam &&
        formsOf(exam.lens).map((form) => {
          const { Form, step } = FORMS[form];
          return (
            <section key={form} className={styles.step} aria-label={step}>
              {step && <h3>{step}</h3>}
              <Form
                exam={exam}
                remember={(patch) => work.remember(form, patch)}
                toControl={toControl}
                adjust={adjust}
                nightsAllowed={nightsAllowed}
              />
            </section>
          );
        })}
      {unmade.length > 0 && (
        <Notice tone="error">
          <b>Lentille proposée hors fabrication, non appliquée</b> :{" "}
          {unmade.map(({ text }) => text).join(" · ")}
        </Notice>
      )}
      <Field label={`Commentaire du contrôle ${side}`} error={comment.problem}>
        <TextArea rows={2} placeholder="Ce qu'il faut retenir de ce contrôle" {...comment.field} />
      </Field>
    </div>
  );
}
