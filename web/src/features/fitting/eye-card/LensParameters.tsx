import { useLoad } from "@/core/useLoad";
import {
  displayed_parameters,
  edit_range_problem,
  edit_refusal,
  format_parameter_value,
  MEASURE_FIELDS,
  made_range,
  made_value_problem,
  model_parameters,
  normalise_measures,
  PARAM,
  parameter_grid,
  parameter_label,
  parameterName,
  parameterValues,
  sortParameterNames,
} from "@/domain/lens";
import {
  type EyeRecord,
  eyeOf,
  eyesToCompute,
  type FittedLens,
  isLocalId,
  orthoKSides,
} from "@/domain/visits";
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

/** The arrows go from one value the model is made in to the next, and stop where it stops being made. */
function stepping(model: string, name: string) {
  const grid = parameter_grid(model, name);
  if (AXES.includes(name)) return { ...grid, ...AXIS_BOUNDS };
  const { min, max } = made_range(model, name);
  return { ...(Number.isFinite(min) && { min }), ...(Number.isFinite(max) && { max }), ...grid };
}

/**
 * The parameters that describe the lens, then the model's other ones, folded. In a control an edit is a
 * retouch. A value the model is not made in is refused at its cell, as is one that would move another out.
 */
export function LensParameters({ eye, lens }: { eye: EyeRecord; lens: FittedLens }) {
  const { side } = eye;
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
  // An edit of a platform file goes into a copy of it, whose ortho-K eye has the cornea and the refraction of
  // the series' first file: a value is checked on those, which the lens is then recomputed on, and not on what
  // the moulded cornea measures today.
  const platformId = session.selectedFile?.fileId;
  const copied = !isControlFile && platformId && !isLocalId(platformId) && orthoKSides([eye]).length > 0;
  const untreated = useLoad(copied ? `cornea:${platformId}` : null, () =>
    session.loadEyesToTakeOver(platformId ?? ""),
  );
  const measures = copied ? untreated.value && eyeOf(eyesToCompute(untreated.value), side) : eye;
  const refusal = (name: string, typed: number) =>
    measures
      ? edit_refusal(
          lens,
          normalise_measures(measures),
          name,
          typed,
          isControlFile ? "follow" : "recompute",
          {
            material: lens.material,
          },
        )
      : // Until they are known, or when they cannot be, only the value's own range is checked here; the edit
        // checks the rest, on the measures it uses, or says why it cannot be made.
        edit_range_problem(lens.model, lens.parameters, null, name, typed);
  const invitation = isControlFile
    ? "cliquer pour retoucher, ce qui en dépend suit"
    : "cliquer pour modifier, ce qui en dépend est recalculé";

  function tile(name: string) {
    const label = parameter_label(name);
    const value = values[name] ?? 0;
    const mark = marks.get(name);
    const outside = shown.includes(name) ? made_value_problem(lens.model, name, value) : null;
    return (
      <div
        key={name}
        data-tone={outside ? "error" : mark && TONES[mark.kind]}
        title={outside ?? mark?.title ?? label}
      >
        <dt>{label}</dt>
        <dd>
          <ValueCell
            // Closed with the file shown, as a measure's cell.
            key={session.fileTurn}
            label={label}
            value={value}
            display={format_parameter_value(value)}
            {...stepping(lens.model, name)}
            check={(typed) => refusal(name, typed)}
            // Written on the lens and its order to the hundredth.
            places={2}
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
