import "./express.css";
import { ChevronRight } from "lucide-react";
import { useMemo, useState } from "react";
import { family_badge, model_label } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { Pill, Segmented, SIDE_OPTIONS } from "../kit/controls";
import { Params, Section, tinted } from "../kit/pieces";
import { RootScreen } from "../kit/Screen";
import { usePhone } from "../navigation";
import { feedback } from "../shell/feedback";
import { FluoMiniature } from "../studio/FluoMiniature";
import {
  DEFAULT_VALUES,
  EXPRESS_INPUTS,
  EXPRESS_MODELS,
  type ExpressFamily,
  type ExpressInput,
  type ExpressModel,
  type ExpressValues,
  expressEye,
  expressLens,
  withValue,
} from "./express";
import { Stepper } from "./Stepper";

const TITLE = "Calcul express";

const FAMILIES = [
  { value: "orthok", label: "Ortho-K" },
  { value: "rigid", label: "Rigide" },
] as const;

/** A first lens from a few typed measures, without any network. */
export function ExpressScreen() {
  const [side, setSide] = useState<Side>("OD");
  const [family, setFamily] = useState<ExpressFamily>("orthok");
  const [model, setModel] = useState(EXPRESS_MODELS.orthok[0]);
  const [values, setValues] = useState(DEFAULT_VALUES);
  const { problems, report } = useFieldProblems();

  function chooseFamily(next: ExpressFamily) {
    setFamily(next);
    setModel(EXPRESS_MODELS[next][0]);
  }

  const steppers = (...inputs: ExpressInput[]) => (
    <div className="m-steppers">
      {inputs.map((input) => (
        <Stepper
          key={input}
          {...EXPRESS_INPUTS[input]}
          // Ks is typed up to Kf, and stepped no further.
          max={
            input === "kSteep" ? Math.min(EXPRESS_INPUTS.kSteep.max, values.kFlat) : EXPRESS_INPUTS[input].max
          }
          value={values[input]}
          onChange={(value) => setValues((former) => withValue(former, input, value))}
        />
      ))}
    </div>
  );

  return (
    <RootScreen
      title={TITLE}
      subtitle="1ère intention ortho-K et rigide, calculée comme Orvane, sans réseau"
      joined
    >
      <ResultCard side={side} model={model} values={values} refused={problems[0] ?? null} />
      <FieldProblems report={report}>
        <div className="m-card">
          <div className="m-pair">
            <Segmented label="Œil" options={SIDE_OPTIONS} value={side} onChange={setSide} />
            <Segmented label="Famille" options={FAMILIES} value={family} onChange={chooseFamily} />
          </div>
          <fieldset className="m-wrap m-models" aria-label="Modèle">
            {EXPRESS_MODELS[family].map((offered) => (
              <Pill key={offered.id} on={offered === model} onClick={() => setModel(offered)}>
                {offered.label}
              </Pill>
            ))}
          </fieldset>
          <Section title="Kératométrie">{steppers("kFlat", "kSteep", "axis", "eccentricity")}</Section>
          <Section title="Réfraction">
            {model.add
              ? steppers("sphere", "cylinder", "addition", "hvid")
              : steppers("sphere", "cylinder", "hvid")}
          </Section>
        </div>
      </FieldProblems>
    </RootScreen>
  );
}

interface ResultCardProps {
  side: Side;
  model: ExpressModel;
  values: ExpressValues;
  /** A typed value that is refused: no lens stands for what is on screen. */
  refused: string | null;
}

function ResultCard({ side, model, values, refused }: ResultCardProps) {
  const { push } = usePhone();
  const result = useMemo(() => expressLens(model, values), [model, values]);
  const eye = useMemo(() => expressEye(side, values), [side, values]);
  const lens = refused ? null : result.lens;

  function openStudio() {
    feedback.impact("medium");
    push({ name: "fluo", ctx: { side, eye, title: TITLE, lens: lens ?? undefined, model: model.id } });
  }

  return (
    <section className="m-card m-result" aria-label="Résultat" style={tinted(family_badge(model.id).color)}>
      {refused ? (
        <p role="alert">{refused}</p>
      ) : result.lens ? (
        <>
          <FluoMiniature
            lens={result.lens}
            eye={eye}
            size={84}
            viewRadius={result.lens.p.diameter / 2 + 1.2}
          />
          <div>
            <p>
              1ère lentille · {model_label(model.id)} {side}
            </p>
            <Params chips={result.chips} />
            {result.note && <p className="m-result-note">{result.note}</p>}
          </div>
          <button type="button" aria-label="Voir l'image fluo" onClick={openStudio}>
            <ChevronRight size={36} />
            Fluo
          </button>
        </>
      ) : (
        <p role="alert">{result.error || "Saisissez la kératométrie et la réfraction."}</p>
      )}
    </section>
  );
}
