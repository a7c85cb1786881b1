import { type ReactNode, useState } from "react";
import { get_topography_points } from "@/core/commands/topographies";
import { useLoad } from "@/core/useLoad";
import {
  type Adjustments,
  chooseModel,
  conicCorneaOf,
  cornea_from_points,
  DEFAULT_ADJUSTMENTS,
  DEFAULT_HVID,
  type MeasuredCornea,
  MODEL_KEYS,
  openTrial,
  refusedCornea,
  SIMULATOR_MODELS,
  type Trial,
  type TrialOrigin,
  trialTitle,
  viewRadiusFor,
} from "@/domain/fluorescein";
import { normalise_measures } from "@/domain/lens";
import type { Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import { SideTag } from "@/ui/Badge";
import { Dialog } from "@/ui/Dialog";
import { Field, Select } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { type LensMotion, useLensMotion } from "@/views/fluorescein";
import { FluoMap } from "./FluoMap";
import styles from "./FluoSimulator.module.css";
import { MeridianSection } from "./MeridianSection";
import { CorneaPanel, type CorneaSource } from "./panels/CorneaPanel";
import { Group, Hint, Values } from "./panels/controls";
import { LensPanel } from "./panels/LensPanel";
import { OptimisationPanel } from "./panels/OptimisationPanel";
import { StageBar } from "./StageBar";
import { useSimulation } from "./useSimulation";

/** Radii in millimetres, axis in degrees. */
interface EyeKeratometry {
  kFlat?: number | null;
  kSteep?: number | null;
  /** Of the flat meridian. */
  axis?: number | null;
  eccentricity?: number | null;
  steepEccentricity?: number | null;
}

const conicOf = (eye: EyeKeratometry) => conicCorneaOf({ ...eye, keratoAxis: eye.axis });

/** The eye and its lens are read when the window opens: give it a new `key` to show another. */
export interface FluoSimulatorProps extends TrialOrigin, EyeKeratometry {
  side: Side;
  /** The file whose topography to load. */
  fileId?: string | null;
  /** That topography's points when the screen has them already: they are not read again. */
  points?: Points | null;
  /** For an eye that an ortho-K lens has moulded, the keratometry it had before: lenses are proposed on it. */
  beforeOrthoK?: EyeKeratometry | null;
  /** For such an eye whose keratometry before the lens cannot be known: why. Lenses are proposed on today's. */
  untreatedUnknown?: string | null;
  onClose: () => void;
}

const MODEL_OPTIONS = MODEL_KEYS.map((value) => ({ value, label: SIMULATOR_MODELS[value].label }));
const BLINK_INTERVAL_MS = 33;

async function loadCornea(fileId: string, side: Side) {
  const reply = await get_topography_points(fileId, side);
  return reply.success ? cornea_from_points(reply.topography.points) : null;
}

/** The window in which a fitter tries lenses on an eye. It saves nothing. */
export function FluoSimulator(props: FluoSimulatorProps) {
  const { side, fileId, onClose } = props;
  const hvid = props.hvid ?? DEFAULT_HVID;
  const [trial, setTrial] = useState(() => {
    const untreated = props.beforeOrthoK ? conicOf(props.beforeOrthoK) : null;
    return openTrial(conicOf(props), { ...props, untreated });
  });
  const [preferredSource, setPreferredSource] = useState<CorneaSource>("topo");
  const [optimising, setOptimising] = useState(false);
  const [adjustments, setAdjustments] = useState(DEFAULT_ADJUSTMENTS);
  const motion = useLensMotion(BLINK_INTERVAL_MS);

  const [given] = useState(() =>
    fileId && props.points ? { value: cornea_from_points(props.points) } : null,
  );
  const loaded = useLoad(fileId && !given ? `${side} ${fileId}` : null, () => loadCornea(fileId ?? "", side));
  const topography = given ?? loaded;
  const measured = (preferredSource === "topo" && topography.value) || null;
  const eyeSphere = normalise_measures(props.measures).sphere;
  // Without a measured surface, a keratometry that its fields refuse is nobody's cornea: nothing is drawn on it.
  const refused = measured ? null : refusedCornea(trial.cornea);

  const modelPanel = (
    <div className={styles.model}>
      <Field label="Modèle">
        <Select
          options={MODEL_OPTIONS}
          value={trial.model}
          onChange={(model) => setTrial(chooseModel(trial, model, props))}
        />
      </Field>
      {trial.startFailed ? <Notice tone="warning">{trial.note}</Notice> : <Hint>{trial.note}</Hint>}
      {props.untreatedUnknown && (
        <Notice tone="warning" icon={null}>
          ⚠ Lentilles proposées sur la cornée mesurée aujourd'hui, moulée par l'ortho-K :{" "}
          {props.untreatedUnknown}
        </Notice>
      )}
    </div>
  );
  const corneaPanel = (
    <CorneaPanel
      cornea={trial.cornea}
      untreated={trial.untreated}
      onChange={(change) => setTrial({ ...trial, cornea: { ...trial.cornea, ...change } })}
      measured={topography.value ?? null}
      loading={loaded.loading}
      source={measured ? "topo" : "kerato"}
      onSource={setPreferredSource}
    />
  );

  return (
    <Dialog
      title={
        <span className={styles.title}>
          Image fluo — {trialTitle(trial)} <SideTag side={side} />
        </span>
      }
      layer="simulation"
      onClose={onClose}
      className={styles.dialog}
      bodyClassName={styles.body}
    >
      {refused ? (
        <>
          <Notice tone="warning">Simulation impossible sur cette kératométrie : {refused}.</Notice>
          <div className={styles.settings}>
            {modelPanel}
            {corneaPanel}
          </div>
        </>
      ) : (
        <TrialView
          {...{ trial, setTrial, measured, motion, eyeSphere, hvid, side }}
          adjustments={optimising ? adjustments : null}
          optimisation={{ on: optimising, onSwitch: setOptimising, adjustments, onChange: setAdjustments }}
          modelPanel={modelPanel}
          corneaPanel={corneaPanel}
        />
      )}
    </Dialog>
  );
}

interface TrialViewProps {
  trial: Trial;
  setTrial: (trial: Trial) => void;
  measured: MeasuredCornea | null;
  motion: LensMotion;
  eyeSphere: number | null;
  hvid: number;
  side: Side;
  adjustments: Adjustments | null;
  optimisation: {
    on: boolean;
    onSwitch: (on: boolean) => void;
    adjustments: Adjustments;
    onChange(a: Adjustments): void;
  };
  modelPanel: ReactNode;
  corneaPanel: ReactNode;
}

/** The pictures of the lens on the cornea, and the settings that change them. */
function TrialView(props: TrialViewProps) {
  const { trial, setTrial, measured, motion, eyeSphere, hvid, side, optimisation } = props;
  const { spec, map, optimisedMap, readouts } = useSimulation(
    trial,
    measured,
    motion,
    props.adjustments,
    eyeSphere,
  );
  const picture = {
    side,
    hvid,
    axisFlat: trial.cornea.axisFlat,
    onMove: motion.blinking ? undefined : motion.moveTo,
  };

  return (
    <>
      <div className={styles.pictures}>
        <div className={styles.stage} data-maps={optimisedMap ? 2 : 1}>
          <div className={styles.maps}>
            <FluoMap
              {...picture}
              map={map}
              measured={measured}
              caption={optimisedMap ? "Essai" : undefined}
            />
            {optimisedMap && (
              <FluoMap
                {...picture}
                map={optimisedMap}
                measured={optimisedMap.cornea === map.cornea ? measured : null}
                caption="Optimisée"
              />
            )}
          </div>
          <StageBar motion={motion} apex={measured?.apex ?? null} />
        </div>
        <div className={styles.details}>
          <MeridianSection map={map} halfWidth={viewRadiusFor(map.lens.diameter, hvid)} />
          <Group title={readouts.title}>
            <Values look="rows" values={readouts.values} className={styles.readouts} />
            <Values look="chips" values={readouts.radii} />
          </Group>
        </div>
      </div>
      <div className={styles.settings}>
        {props.modelPanel}
        <LensPanel
          trial={trial}
          spec={spec}
          opened={trial.start}
          onChange={(change) => setTrial({ ...trial, settings: { ...trial.settings, ...change } })}
        />
        <OptimisationPanel
          spec={spec}
          eyeSphere={eyeSphere}
          cornea={trial.cornea}
          on={optimisation.on}
          onSwitch={optimisation.onSwitch}
          adjustments={optimisation.adjustments}
          onChange={(change) => optimisation.onChange({ ...optimisation.adjustments, ...change })}
        />
        {props.corneaPanel}
      </div>
    </>
  );
}
