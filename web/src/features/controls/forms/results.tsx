import { type Assessment, differs } from "@/domain/follow-up";
import { type LensRecord, parameter_label, parameterValues } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { Notice } from "@/ui/Notice";
import { type Figure, Group, Note, shownFigures } from "./fields";
import styles from "./forms.module.css";

export const signed = (value: number): string => formatNumber(value, 2, { signed: true });

/** "7,80 (−0,05)", or the value alone when it does not move. */
export const withDelta = (text: string, delta: number): string =>
  delta === 0 ? text : `${text} (${signed(delta)})`;

export function Figures({ figures }: { figures: readonly Figure[] }) {
  return (
    <dl className={styles.figures}>
      {shownFigures(figures).map(({ label, text }) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{text}</dd>
        </div>
      ))}
    </dl>
  );
}

export function Warnings({ messages }: { messages: readonly string[] }) {
  return [...new Set(messages)].map((message) => (
    <Notice key={message} tone="warning">
      {message}
    </Notice>
  ));
}

export function ChangesToApply({ lens, changes, warning }: Assessment & { lens: LensRecord }) {
  const held = parameterValues(lens.parameters);
  const shown = changes.filter(([name, value]) => differs(value, held[name]));
  return (
    <Group title="À appliquer à ce suivi">
      {shown.length === 0 ? (
        <p>La lentille contrôlée convient : rien à changer.</p>
      ) : (
        <ul className={styles.changes}>
          {shown.map(([name, value]) => (
            <li key={name}>
              {parameter_label(name)} {name in held && <s>{formatNumber(held[name])}</s>}{" "}
              <b>{formatNumber(value)}</b>
            </li>
          ))}
        </ul>
      )}
      {warning && <Warnings messages={[warning]} />}
      <Note>La lentille d'avant reste visible dans le suivi ; refaire l'optimisation remplace celle-ci.</Note>
    </Group>
  );
}
