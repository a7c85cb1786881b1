import { useState } from "react";
import { get_topography_points } from "@/core/commands/topographies";
import { useLoad } from "@/core/useLoad";
import {
  chooseModel,
  conicCorneaOf,
  cornea_from_points,
  DEFAULT_ADJUSTMENTS,
  DEFAULT_HVID,
  MODEL_KEYS,
  openTrial,
  SIMULATOR_MODELS,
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
import { useLensMotion } from "@/views/fluorescein";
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
  const { spec, map, optimisedMap, readouts } = useSimulation(
    trial,
    measured,
    motion,
    optimising ? adjustments : null,
    eyeSphere,
  );
  const picture = {
    side,
    hvid,
    axisFlat: trial.cornea.axisFlat,
    onMove: motion.blinking ? undefined : motion.moveTo,
  };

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
          on={optimising}
          onSwitch={setOptimising}
          adjustments={adjustments}
          onChange={(change) => setAdjustments({ ...adjustments, ...change })}
        />
        <CorneaPanel
          cornea={trial.cornea}
          untreated={trial.untreated}
          onChange={(change) => setTrial({ ...trial, cornea: { ...trial.cornea, ...change } })}
          measured={topography.value ?? null}
          loading={loaded.loading}
          source={measured ? "topo" : "kerato"}
          onSource={setPreferredSource}
        />
      </div>
    </Dialog>
  );
}
