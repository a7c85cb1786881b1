import { Fragment, type ReactNode } from "react";
import {
  type AnswersTo,
  COMPLAINTS,
  CORNEA_HEALTHY,
  type Complaint,
  DEFAULT_FLUO_VALUE,
  hasFluoValue,
  keysOf,
  type Question,
  type Satisfaction,
  type SlitLamp,
} from "@/domain/follow-up";
import { Choice, Note, YesNo } from "./fields";

export const COMPLAINT_LEAD = "Le porteur s'est-il plaint…";

interface ChoicesProps<Questions extends Record<string, Question>> {
  questions: Questions;
  answers: AnswersTo<Questions>;
  onChange(patch: AnswersTo<Questions>): void;
}

/** Every question of a table. */
export function Choices<Questions extends Record<string, Question>>(props: ChoicesProps<Questions>) {
  const { questions, answers, onChange } = props;
  return keysOf(questions).map((key) => (
    <Choice<string>
      key={key}
      question={questions[key]}
      value={answers[key] as string | undefined}
      onChange={(value) => onChange({ [key]: value } as AnswersTo<Questions>)}
    />
  ));
}

interface ComplaintsProps {
  answers: Satisfaction;
  onChange(patch: Satisfaction): void;
  /** Shown under a complaint once it is made. */
  details?: Partial<Record<Complaint, ReactNode>>;
}

export function Complaints({ answers, onChange, details }: ComplaintsProps) {
  return (
    <>
      <Note>{COMPLAINT_LEAD}</Note>
      {keysOf(COMPLAINTS).map((key) => (
        <Fragment key={key}>
          <YesNo
            label={COMPLAINTS[key].question}
            value={answers[key]}
            onChange={(made) => onChange({ [key]: made })}
          />
          {answers[key] && details?.[key]}
        </Fragment>
      ))}
      <YesNo
        label={CORNEA_HEALTHY}
        value={answers.corneaHealthy}
        onChange={(corneaHealthy) => onChange({ corneaHealthy })}
      />
    </>
  );
}

/** The change of a slit lamp whose centre is now read thus: steep or flat comes with a depth. */
export const fluoCenterPatch = (
  { fluoCenterValue }: SlitLamp,
  fluoCenter: SlitLamp["fluoCenter"] = "none",
): SlitLamp =>
  hasFluoValue({ fluoCenter })
    ? { fluoCenter, fluoCenterValue: fluoCenterValue ?? DEFAULT_FLUO_VALUE }
    : { fluoCenter };
