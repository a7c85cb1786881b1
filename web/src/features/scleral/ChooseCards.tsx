import { cornea_from_points } from "@/domain/fluorescein";
import { MEASURE_FIELDS } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { keratometryText, refractionText } from "@/domain/report";
import {
  type CornealSag,
  chordText,
  cornealSag,
  INDICATION_LABELS,
  millimetresText,
  OCULAR_SAG_RANGE,
  POWER_RANGE,
  SHAPE_LABELS,
  startingSag,
  suggestedDiameters,
  toricReference,
  trialFor,
  VEVUDER_TEXT_LIMITS,
  WEAR_MINUTES,
} from "@/domain/scleral";
import { joinPresent } from "@/domain/text";
import type { Points } from "@/domain/topography";
import type { EyeRecord } from "@/domain/visits";
import { Button } from "@/ui/Button";
import { Checkbox, Field, TextInput } from "@/ui/Field";
import { useLimitedText } from "@/ui/limited-text";
import { type EyeProps, EyeSection } from "./EyeSection";
import { Amount, Checks, Choice, Fields, GeometryFields, Measure, POWER } from "./fields";
import styles from "./VevuderPanel.module.css";

interface ChooseProps extends EyeProps {
  /** The eye's topography. */
  points: Points | null | undefined;
}

function sagOf(points: ChooseProps["points"]): CornealSag | null {
  const cornea = points && cornea_from_points(points);
  return cornea ? cornealSag(cornea) : null;
}

function topographyText(points: Points): string {
  const sag = sagOf(points);
  if (!sag) return "Topographie trop petite (moins de 8 mm couverts) pour estimer la flèche.";
  const spread = sag.max - sag.min >= 10 ? ` (méridiens de ${sag.min} à ${sag.max} µm)` : "";
  const apex = cornea_from_points(points)?.apex;
  return joinPresent([
    `Topographie : flèche ${sag.mean} µm à ${chordText(sag)} mm${spread}`,
    apex && `apex à ${formatNumber(Math.hypot(apex.x, apex.y), 1)} mm de l'axe`,
  ]);
}

export function MeasuresCard({
  side,
  eye,
  onChange,
  points,
  measured,
}: ChooseProps & { measured?: EyeRecord }) {
  const known = measured && joinPresent([refractionText(measured), keratometryText(measured)]);
  return (
    <EyeSection side={side} title="Mesures">
      {known && <p className={styles.remark}>Orvane : {known}</p>}
      <Fields>
        <Measure
          label="DIV (mm)"
          decimals={1}
          step={0.1}
          min={MEASURE_FIELDS.hvid.min}
          max={MEASURE_FIELDS.hvid.max}
          value={eye.hvid}
          onChange={(hvid) => onChange({ hvid })}
        />
        <Measure
          label="Flèche OCT (µm)"
          step={10}
          whole
          {...OCULAR_SAG_RANGE}
          rangeUnit="µm"
          placeholder="facultatif"
          value={eye.ocularSag}
          onChange={(ocularSag) => onChange({ ocularSag })}
        />
        <Choice
          label="Indication"
          className={styles.wide}
          labels={INDICATION_LABELS}
          value={eye.indication}
          onChange={(indication) => onChange({ indication })}
        />
      </Fields>
      {points && <p className={styles.remark}>{topographyText(points)}</p>}
      <Fields>
        <Checks>
          <Checkbox checked={eye.multifocal} onChange={(multifocal) => onChange({ multifocal })}>
            Presbytie : lentille multifocale
          </Checkbox>
        </Checks>
        {eye.multifocal && (
          <Amount
            label="Addition lunettes"
            {...POWER}
            min={0}
            max={4}
            value={eye.spectacleAdd}
            onChange={(spectacleAdd) => onChange({ spectacleAdd })}
          />
        )}
      </Fields>
    </EyeSection>
  );
}

export function SuggestionCard({ side, eye, onChange, points }: ChooseProps) {
  const diameters = suggestedDiameters(eye.hvid);
  if (!diameters) {
    return (
      <EyeSection side={side} title="Lentille conseillée">
        <p className={styles.remark}>
          Renseignez le DIV : il choisit le diamètre (11,7 mm ou moins → 16,0 / 14,8 ; au-delà → 17,0 / 15,4).
        </p>
      </EyeSection>
    );
  }
  const main = trialFor(eye.indication, diameters.main);
  const alternative = trialFor(eye.indication, diameters.alternative);
  const toric = toricReference(main.diameter, main.shape);
  const start = startingSag(main.diameter, eye.ocularSag, sagOf(points));
  return (
    <EyeSection side={side} title="Lentille conseillée">
      <div className={styles.result}>
        <p>
          <b className={styles.figure}>Ø {millimetresText(main.diameter)}</b> (ou{" "}
          {millimetresText(alternative.diameter)} pour une forme légère) · {SHAPE_LABELS[main.shape]}
          {!eye.indication && " — indication à préciser"}
        </p>
        <p>
          Lentille de départ : <b>{main.ref}</b>
          {toric && ` · boîte torique : ${toric}`}
        </p>
        {start && (
          <p>
            Flèche de départ estimée : <b>{start.sag} µm</b>{" "}
            <span className={styles.remark}>({start.how})</span>
          </p>
        )}
      </div>
      <div className={styles.buttons}>
        <Button onClick={() => onChange({ trial: { ...eye.trial, ...main } })}>Poser la {main.ref}</Button>
        <Button variant="ghost" onClick={() => onChange({ trial: { ...eye.trial, ...alternative } })}>
          ou la {alternative.ref}
        </Button>
      </div>
    </EyeSection>
  );
}

export function TrialCard({ side, eye, onChange, points }: ChooseProps) {
  const { trial } = eye;
  const set = (change: Partial<typeof trial>) => onChange({ trial: { ...trial, ...change } });
  const start = startingSag(trial.diameter, eye.ocularSag, sagOf(points));
  const reference = useLimitedText("Référence", trial.ref, VEVUDER_TEXT_LIMITS.trialRef, (ref) =>
    set({ ref }),
  );
  return (
    <EyeSection side={side} title="Lentille d'essai posée">
      <Fields>
        <Field label="Référence" error={reference.problem}>
          <TextInput placeholder="16.0 Z14" {...reference.field} />
        </Field>
        <GeometryFields
          lens={trial}
          onChange={set}
          sagPlaceholder={start ? `≈ ${start.sag}` : "sur l'étui"}
        />
        <Amount
          label="Puissance"
          {...POWER}
          {...POWER_RANGE}
          value={trial.power}
          onChange={(power) => set({ power })}
        />
        <Measure
          label="Porté depuis (min)"
          step={15}
          {...WEAR_MINUTES}
          whole
          value={trial.wearMinutes}
          onChange={(wearMinutes) => set({ wearMinutes })}
        />
      </Fields>
    </EyeSection>
  );
}
