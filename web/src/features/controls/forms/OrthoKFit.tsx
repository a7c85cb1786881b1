// The groups of the ortho-K form that judge the fit.
import type { Examination } from "@/domain/follow-up";
import {
  type CenteringAnswer,
  DECENTRATION,
  DEGREE,
  DIAMETER_CHANGES,
  DIAMETER_STATUS,
  diameterChangeLabel,
  ORTHOK_LABELS as LABELS,
  type OrthoKAnswers,
  type OrthoKAssessment,
  RANK,
  RING,
  RING_AXIS,
  type ZoneAnswer,
  zoneQuestion,
} from "@/domain/follow-up/orthok";
import { formatNumber } from "@/domain/numbers";
import type { SectorAxis } from "@/domain/topography";
import { Checkbox } from "@/ui/Field";
import { Choice, Group, Note, Switch, YesNo } from "./fields";

interface FitProps {
  exam: Examination;
  assessment: OrthoKAssessment;
  answer(patch: Partial<OrthoKAnswers>): void;
}

const CHANGES = Object.fromEntries(DIAMETER_CHANGES.map((change) => [change, formatNumber(change)]));

const asDirection = (value: string | undefined) =>
  value === undefined ? undefined : (Number(value) as SectorAxis);
const oneOrTwo = (value: string | undefined) => (value === "2" ? 2 : 1);

export function DiameterGroup({ assessment, answer }: FitProps) {
  const { diameter } = assessment.answers;
  return (
    <Group title={LABELS.diameter}>
      <Switch
        required
        question={DIAMETER_STATUS}
        value={diameter.status}
        onChange={(status = "correct") => answer({ diameter: { ...diameter, status } })}
      />
      {diameter.status !== "correct" && (
        <Choice
          required
          question={{ label: diameterChangeLabel(diameter), choices: CHANGES }}
          value={String(diameter.change)}
          onChange={(change) => answer({ diameter: { ...diameter, change: Number(change) } })}
        />
      )}
    </Group>
  );
}

export function CenteringGroup({ exam, assessment, answer }: FitProps) {
  const { centering, touched } = assessment.answers;
  const change = (patch: Partial<CenteringAnswer>) =>
    answer({ centering: { ...centering, ...patch }, touched: { ...touched, centering: true } });
  return (
    <Group title={LABELS.centering}>
      {exam.detected && (
        <Note>
          Pré-rempli d'après la topographie différentielle du contrôle : vérifiez avant d'appliquer.
        </Note>
      )}
      <YesNo
        label={LABELS.acceptable}
        value={centering.acceptable}
        onChange={(acceptable) => acceptable !== undefined && change({ acceptable })}
      />
      {centering.acceptable && assessment.family !== "vmxh" && (
        <YesNo
          label={LABELS.doubleRing}
          value={centering.doubleRing}
          onChange={(doubleRing) => change({ doubleRing })}
        />
      )}
      {!centering.acceptable && (
        <>
          <Choice
            question={DECENTRATION}
            value={centering.decentration?.toString()}
            onChange={(value) => change({ decentration: asDirection(value) })}
          />
          <Choice
            required={centering.ring !== undefined}
            question={RING}
            value={centering.ring}
            onChange={(ring) => change({ ring })}
          />
          {centering.ring && centering.ring !== "uniform" && (
            <UnevenRing assessment={assessment} change={change} />
          )}
        </>
      )}
    </Group>
  );
}

function toricityText(possible: boolean | null): string {
  if (possible === null) return "kératométrie manquante pour savoir si une torique est possible.";
  return possible ? "une VMX torique est possible." : "pas de géométrie torique indiquée.";
}

interface UnevenRingProps {
  assessment: OrthoKAssessment;
  change(patch: Partial<CenteringAnswer>): void;
}

function UnevenRing({ assessment: { answers, toric, toricPossible }, change }: UnevenRingProps) {
  const { ringAxis, degree, fluoShowsToricity } = answers.centering;
  return (
    <>
      {toric && (
        <Choice
          question={RING_AXIS}
          value={ringAxis?.toString()}
          onChange={(value) => change({ ringAxis: asDirection(value) })}
        />
      )}
      <Switch
        required
        question={DEGREE}
        value={String(degree)}
        onChange={(value) => change({ degree: oneOrTwo(value) })}
      />
      {!toric && <Note>Calcul initial : {toricityText(toricPossible)}</Note>}
      {!toric && !toricPossible && (
        <YesNo
          label={LABELS.fluoShowsToricity}
          value={fluoShowsToricity}
          onChange={(shown) => change({ fluoShowsToricity: shown })}
        />
      )}
    </>
  );
}

export function ZoneGroup({ exam, assessment: { answers, family }, answer }: FitProps) {
  const { zone, touched } = answers;
  const hyperopia = family === "vmxh";
  const change = (patch: Partial<ZoneAnswer>) =>
    answer({ zone: { ...zone, ...patch }, touched: { ...touched, zone: true } });
  return (
    <Group title={LABELS.zone}>
      {exam.detected && <Note>Lue sur la différentielle : {exam.detected.centre}.</Note>}
      <Choice
        required
        question={zoneQuestion(family)}
        value={zone.zone}
        onChange={(value) => change({ zone: value as ZoneAnswer["zone"] })}
      />
      {hyperopia && zone.zone === "blueIsland" && (
        <Switch
          required
          question={DEGREE}
          value={String(zone.degree)}
          onChange={(value) => change({ degree: oneOrTwo(value) })}
        />
      )}
      {zone.zone === "circularUnderCorrection" && (
        <Switch
          required
          question={RANK}
          value={String(answers.rank)}
          onChange={(value) => answer({ rank: oneOrTwo(value) })}
        />
      )}
      {zone.zone === "redIsland" && (
        <Checkbox checked={zone.withKps === true} onChange={(withKps) => change({ withKps })}>
          {LABELS.withKps}
        </Checkbox>
      )}
      {zone.zone === "redIsland" && exam.tavrelis && (
        <Checkbox
          checked={zone.veryTightFluo === true}
          onChange={(veryTightFluo) => change({ veryTightFluo })}
        >
          {LABELS.veryTightFluo}
        </Checkbox>
      )}
      {hyperopia && (
        <YesNo
          label={LABELS.completeBearing}
          value={answers.completeBearing}
          onChange={(completeBearing) => answer({ completeBearing })}
        />
      )}
    </Group>
  );
}
