import type { ComponentProps, CSSProperties, ReactNode } from "react";
import type { Chip } from "@/domain/fluorescein";
import type { Side } from "@/domain/side";
import { takeChars } from "@/domain/text";
import type { Wearer } from "@/domain/wearers/wearer";
import { cx } from "@/ui/cx";
import { useReportProblem } from "@/ui/field-problems";
import { useHeldText } from "@/ui/held-text";

/**
 * Gives an element and all it holds the colour of a lens family, as `--family`. An element that declares a custom
 * property gets its own set of them, and every element beneath it is then styled again in full whenever anything
 * above changes: tint the elements that show the colour, not a row or card that holds them.
 */
export const tinted = (colour: string | undefined) => ({ "--family": colour }) as CSSProperties;

export const EyeTag = ({ side, large }: { side: Side; large?: boolean }) => (
  <span className={cx("m-eye-tag", large && "m-eye-tag--large")} data-side={side}>
    {side}
  </span>
);

/** A wearer's initials, circled in `tint` (a lens family's colour) or else in the inherited `--family`. */
export function Initials({ wearer, size = 44, tint }: { wearer: Wearer; size?: number; tint?: string }) {
  const letters = [wearer.firstName, wearer.lastName]
    .map((name) => takeChars(name?.trim() ?? "", 1))
    .join("");
  return (
    <span
      className="m-initials"
      style={{ ...(tint && tinted(tint)), width: size, height: size, fontSize: size * 0.36 }}
      aria-hidden
    >
      {letters.toUpperCase() || "?"}
    </span>
  );
}

export const WearerName = ({ wearer }: { wearer: Wearer }) => (
  <>
    <b>{wearer.lastName}</b> {wearer.firstName}
  </>
);

export const Spinner = () => <span className="m-spinner" role="status" aria-label="Chargement" />;

export const Loading = () => (
  <div className="m-empty">
    <Spinner />
  </div>
);

export function Empty({ icon, title, hint }: { icon?: ReactNode; title: string; hint?: string }) {
  return (
    <div className="m-empty">
      {icon}
      <h2>{title}</h2>
      {hint && <p>{hint}</p>}
    </div>
  );
}

/** Nothing without a text. */
export const ErrorBanner = ({ text }: { text: string | null | undefined }) =>
  text ? (
    <p className="m-banner" role="alert">
      {text}
    </p>
  ) : null;

export function Params({ chips, accent }: { chips: readonly Chip[]; accent?: boolean }) {
  return (
    <span className="m-params">
      {chips.map(({ label, value }) => (
        <span key={label} className={cx("m-param", accent && "m-param--accent")}>
          {label} <b>{value}</b>
        </span>
      ))}
    </span>
  );
}

/** Labelled measures side by side. */
export function Figures({ figures }: { figures: readonly Chip[] }) {
  return (
    <dl className="m-figures">
      {figures.map(({ label, value }) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

export function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="m-section" aria-label={title}>
      <h2 className="m-overline">{title}</h2>
      {children}
    </section>
  );
}

/** Why a typed value is refused, under its field. Nothing when it is taken. */
/** A typed text's reason for being refused, also told to the enclosing `FieldProblems`. */
export function Refused({ problem }: { problem: string | null }) {
  useReportProblem(problem);
  return (
    problem && (
      <p className="m-refused" role="alert">
        {problem}
      </p>
    )
  );
}

interface HeldFieldProps extends Omit<ComponentProps<"input">, "value" | "onChange"> {
  /** Shown above the field; without it, name the field with `aria-label`. */
  label?: string;
  kept: string;
  problemOf: (text: string) => string | null;
  onTake: (text: string) => void;
}

/** A refused text is held in view with its reason, as a refraction is, and never saved. */
export function HeldField({ label, kept, problemOf, onTake, ...field }: HeldFieldProps) {
  const { problem, input } = useHeldText(kept, problemOf, onTake);
  const control = <input {...field} {...input} onChange={(event) => input.onChange(event.target.value)} />;
  return (
    <>
      {label ? (
        // biome-ignore lint/a11y/noLabelWithoutControl: the control is the child
        <label className="m-field">
          {label}
          {control}
        </label>
      ) : (
        control
      )}
      <Refused problem={problem} />
    </>
  );
}
