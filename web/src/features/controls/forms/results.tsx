import type { ReactNode } from "react";
import { type Assessment, differs } from "@/domain/follow-up";
import { type LensRecord, parameter_label, parameterValues } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { Notice } from "@/ui/Notice";
import { type Figure, FigureList, Group, Note } from "./fields";
import styles from "./forms.module.css";

export const signed = (value: number): string => formatNumber(value, 2, { signed: true });

/** "7,80 (−0,05)", or the value alone when it does not move. */
export const withDelta = (text: string, delta: number): string =>
  delta === 0 ? text : `${text} (${signed(delta)})`;

export function Warnings({ messages }: { messages: readonly string[] }) {
  return [...new Set(messages)].map((message) => (
    <Notice key={message} tone="warning">
      {message}
    </Notice>
  ));
}

/**
 * Nothing to apply: the lens suits, unless the rules have left the decision to the fitter or proposed what
 * this follow-up cannot apply, such as a cylinder the lens cannot carry or another geometry.
 */
const nothingToApply = (referred: boolean | undefined): string =>
  referred
    ? "Aucun changement calculé : la lentille contrôlée n'est pas validée pour autant, suivez les messages ci-dessus."
    : "La lentille contrôlée convient : rien à changer.";

function ChangesToApply({ lens, changes, warning, referred }: Assessment & { lens: LensRecord }) {
  const held = parameterValues(lens.parameters);
  const shown = changes.filter(([name, value]) => differs(value, held[name]));
  return (
    <Group title="À appliquer à ce suivi">
      {shown.length === 0 ? (
        <p>{nothingToApply(referred || Boolean(warning))}</p>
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

interface ProposalProps {
  title: string;
  /** Above the figures: the choices that decide them. */
  choices?: ReactNode;
  figures: readonly Figure[];
  /** Between the figures and the warnings. */
  children?: ReactNode;
  messages?: readonly string[];
  assessment: Assessment;
  /** The controlled lens, which the changes are measured against. */
  lens: LensRecord;
}

/** The lens that the answers lead to and what to beware of, then what it changes in this follow-up. */
export function Proposal({
  title,
  choices,
  figures,
  children,
  messages = [],
  assessment,
  lens,
}: ProposalProps) {
  return (
    <>
      <Group title={title}>
        {choices}
        <FigureList className={styles.figures} figures={figures} />
        {children}
        <Warnings messages={messages} />
      </Group>
      <ChangesToApply {...assessment} lens={lens} />
    </>
  );
}
