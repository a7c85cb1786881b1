import {
  displayed_parameters,
  format_parameter_value,
  MEASURE_FIELDS,
  model_parameters,
  PARAM,
  parameter_label,
  parameter_step,
  parameterName,
  parameterValues,
  sortParameterNames,
} from "@/domain/lens";
import type { Side } from "@/domain/side";
import type { FittedLens } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import type { Tone } from "@/ui/Badge";
import { cx } from "@/ui/cx";
import { ValueCell } from "@/ui/ValueCell";
import { MoreParameters } from "../MoreParameters";
import styles from "./EyeCard.module.css";
import { type ParameterMark, parameterMarks } from "./parameter-marks";

const TONES: Record<ParameterMark["kind"], Tone> = {
  manual: "warning",
  optimised: "success",
  corrected: "info",
};

const AXES: string[] = [PARAM.cylinderAxis, PARAM.cornealAxis];
const AXIS_BOUNDS = { min: MEASURE_FIELDS.axis.min, max: MEASURE_FIELDS.axis.max, wrap: true };

/** The parameters that describe the lens, then the model's other ones, folded. In a control an edit is a retouch. */
export function LensParameters({ side, lens }: { side: Side; lens: FittedLens }) {
  const session = useWearerSession();
  const { isStaff } = useAuth();
  const { isControlFile, canEditValues } = session;

  const values = parameterValues(lens.parameters);
  const marks = parameterMarks(lens, session.optimData[side], session.lensCorrections[side]);
  const shown = displayed_parameters(lens.parameters).map(({ key }) => parameterName(key));
  const others = sortParameterNames(model_parameters(lens.model, isStaff)).filter(
    (name) => !shown.includes(name),
  );

  const edit = (name: string, value: number) =>
    isControlFile
      ? session.retouchLensParam(side, name, value)
      : session.editEyeValue(side, { kind: "param", name, value });
  const invitation = isControlFile
    ? "cliquer pour retoucher, ce qui en dépend suit"
    : "cliquer pour modifier, ce qui en dépend est recalculé";

  function tile(name: string) {
    const label = parameter_label(name);
    const value = values[name] ?? 0;
    const mark = marks.get(name);
    return (
      <div key={name} data-tone={mark && TONES[mark.kind]} title={mark?.title ?? label}>
        <dt>{label}</dt>
        <dd>
          <ValueCell
            label={label}
            value={value}
            display={format_parameter_value(value)}
            step={parameter_step(name)}
            {...(AXES.includes(name) && AXIS_BOUNDS)}
            disabled={!canEditValues && !isControlFile}
            title={`${label} : ${invitation}`}
            onCommit={(typed) => edit(name, typed)}
          />
          {mark?.former && (
            <small>
              {mark.former.word} <s>{mark.former.value}</s>
            </small>
          )}
        </dd>
      </div>
    );
  }

  return (
    <>
      <dl className={styles.parameters}>{shown.map(tile)}</dl>
      {others.length > 0 && (
        <MoreParameters title={`Autres paramètres (${others.length})`}>
          <dl className={cx(styles.parameters, styles.secondary)}>{others.map(tile)}</dl>
        </MoreParameters>
      )}
    </>
  );
}
