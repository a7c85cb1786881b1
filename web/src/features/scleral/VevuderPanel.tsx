import { Monitor } from "lucide-react";
import { type ReactNode, useRef, useState } from "react";
import { buildVevUderProtocol } from "@/domain/photos";
import {
  adviseEye,
  dominanceOf,
  hasFindings,
  type ScleralEye,
  STAGE_LABELS,
  type VevuderRecord,
  withEyeChange,
} from "@/domain/scleral";
import { type BySide, bySide, isSide, SIDES, type Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import { type EyeRecord, eyeOf } from "@/domain/visits";
import { AttachmentsPanel } from "@/features/photos";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { Notice } from "@/ui/Notice";
import { Card } from "@/ui/Page";
import { Segmented } from "@/ui/Segmented";
import { AdviceCard } from "./AdviceCard";
import { MeasuresCard, SuggestionCard, TrialCard } from "./ChooseCards";
import { EvaluationCard } from "./EvaluationCard";
import type { EyeProps } from "./EyeSection";
import { Choice } from "./fields";
import { OrderCard } from "./OrderCard";
import { OrderSheet } from "./OrderSheet";
import { controlText } from "./order-dates";
import styles from "./VevuderPanel.module.css";

const STEP_LABELS = { choose: "Choisir", assess: "Évaluer", order: "Commander" };
type Step = keyof typeof STEP_LABELS;

const FITTING_STEPS: Step[] = ["choose", "assess", "order"];
const CONTROL_STEPS: Step[] = ["assess", "order"];

const DOMINANT_EYES = ["—", ...SIDES].map((value) => ({ value, label: value }));

/** Where the fitter left off. */
function firstStep({ eyes, visit }: VevuderRecord): Step {
  if (SIDES.some((side) => eyes[side].order)) return "order";
  return visit || SIDES.some((side) => hasFindings(eyes[side].evaluation)) ? "assess" : "choose";
}

const photoProtocol = ({ trial: { lens } }: ScleralEye) =>
  buildVevUderProtocol({ diagnostic: !lens, zurudIvuri: Boolean(lens?.zurudIvuri) });

interface VevuderPanelProps {
  fileId: string;
  value: VevuderRecord;
  onChange: (record: VevuderRecord) => void;
  /** The file's own eyes, whose measures are recalled. */
  eyes: readonly EyeRecord[];
  topoPoints: BySide<Points | undefined>;
  /** Of a control: the label of the file whose lens is controlled. */
  sourceLabel?: string | null;
  /** What the phone shows of this file while it sends photos. */
  photoLabel: string;
  /** The name of the wearer whose file it is. */
  owner?: string;
  onNewControl: () => void;
}

/** A scleral fitting or its control, step by step, with a column for each eye. Give it the file's id as `key`. */
export function VevuderPanel({
  fileId,
  photoLabel,
  owner,
  value,
  onChange,
  eyes,
  topoPoints,
  sourceLabel,
  onNewControl,
}: VevuderPanelProps) {
  const [step, setStep] = useState(() => firstStep(value));
  const { problems, report } = useFieldProblems();
  // What each eye's fields refuse keeps the advice drawn from them from being taken.
  const refusals = { OD: useFieldProblems(), OG: useFieldProblems() };
  const top = useRef<HTMLElement>(null);
  const { visit } = value;
  const placed = value.orderedAt !== null;
  const protocols = bySide((side) => photoProtocol(value.eyes[side]));
  const proposalOf = (side: Side) => adviseEye(value.eyes[side], dominanceOf(value, side));

  function showOrder() {
    setStep("order");
    top.current?.scrollIntoView();
  }

  const propsOf = (side: Side): EyeProps => ({
    side,
    eye: value.eyes[side],
    onChange: (change) => onChange(withEyeChange(value, side, change)),
  });
  const bothEyes = (card: (props: EyeProps) => ReactNode) => (
    <div className={styles.pair}>
      {SIDES.map((side) => (
        <FieldProblems key={side} report={refusals[side].report}>
          {card(propsOf(side))}
        </FieldProblems>
      ))}
    </div>
  );

  return (
    <div className={styles.panel}>
      <header ref={top} className={styles.header}>
        <Segmented
          tabs
          label="Étapes"
          options={(visit ? CONTROL_STEPS : FITTING_STEPS).map((name, index) => ({
            value: name,
            label: (
              <>
                <span className={styles.number}>{index + 1}</span> {STEP_LABELS[name]}
              </>
            ),
          }))}
          value={step}
          onChange={setStep}
        />
        <div className={styles.setting}>
          <span>Œil directeur</span>
          <Segmented
            size="sm"
            label="Œil directeur"
            options={DOMINANT_EYES}
            value={value.dominantEye ?? "—"}
            onChange={(eye) => onChange({ ...value, dominantEye: isSide(eye) ? eye : null })}
          />
        </div>
        {visit && (
          <Choice
            label="Contrôle"
            className={styles.stage}
            labels={STAGE_LABELS}
            value={visit.stage}
            onChange={(stage) => onChange({ ...value, visit: { ...visit, stage } })}
          />
        )}
        <p className={styles.local}>
          <Monitor size={14} />
          VevUder · dossier enregistré sur ce poste, rien n'est envoyé à Orvane
        </p>
      </header>
      {visit && (
        <Notice>
          {controlText(
            visit,
            sourceLabel,
            SIDES.filter((side) => value.eyes[side].trial.lens),
          )}
        </Notice>
      )}
      {problems.length > 0 && (
        <Notice tone="warning">
          <b>Non enregistré</b> : {problems.join(" · ")}
        </Notice>
      )}
      <FieldProblems report={report}>
        {step === "choose" && (
          <>
            {bothEyes((props) => (
              <MeasuresCard {...props} points={topoPoints[props.side]} measured={eyeOf(eyes, props.side)} />
            ))}
            {bothEyes((props) => (
              <SuggestionCard {...props} points={topoPoints[props.side]} />
            ))}
            {bothEyes((props) => (
              <TrialCard {...props} points={topoPoints[props.side]} />
            ))}
          </>
        )}
        {step === "assess" && (
          <>
            {bothEyes((props) => (
              <EvaluationCard {...props} />
            ))}
            {bothEyes((props) => (
              <AdviceCard
                {...props}
                proposal={proposalOf(props.side)}
                refused={refusals[props.side].problems[0] ?? null}
                onOrdered={showOrder}
                placed={placed}
              />
            ))}
            {bothEyes(({ side }) => (
              <Card data-side={side}>
                <AttachmentsPanel
                  fileId={fileId}
                  side={side}
                  label={photoLabel}
                  protocols={protocols}
                  owner={owner}
                />
              </Card>
            ))}
          </>
        )}
        {step === "order" && (
          <>
            {bothEyes((props) => (
              <OrderCard {...props} proposed={proposalOf(props.side).lens} placed={placed} />
            ))}
            <OrderSheet record={value} refused={problems} onChange={onChange} onNewControl={onNewControl} />
          </>
        )}
      </FieldProblems>
    </div>
  );
}
