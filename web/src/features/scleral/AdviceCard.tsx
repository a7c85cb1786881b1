import { ArrowRight } from "lucide-react";
import { type Advice, orderLine, type Proposal, withRetrial } from "@/domain/scleral";
import type { Tone } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Notice } from "@/ui/Notice";
import { type EyeProps, EyeSection, OrderProblems, PLACED_ORDER } from "./EyeSection";
import styles from "./VevuderPanel.module.css";

const TONES: Record<Advice["level"], Tone> = {
  priority: "error",
  action: "warning",
  info: "info",
  ok: "success",
};

interface AdviceCardProps extends EyeProps {
  proposal: Proposal;
  /** A value of this eye that a field refuses: the advice leaves it out, so it is not taken. */
  refused: string | null;
  /** The proposal has become the eye's order. */
  onOrdered: () => void;
  /** The order is marked as placed: the proposal does not replace it. */
  placed?: boolean;
}

export function AdviceCard({
  side,
  eye,
  onChange,
  proposal: { advice, lens, retrial },
  refused,
  onOrdered,
  placed = false,
}: AdviceCardProps) {
  const blocked = { disabled: refused !== null, title: refused ?? undefined };
  const toOrder = placed ? { disabled: true, title: PLACED_ORDER } : blocked;
  function order() {
    onChange({ order: lens });
    onOrdered();
  }

  return (
    <EyeSection side={side} title="Conseils">
      {advice.length === 0 && (
        <p className={styles.remark}>
          Renseignez l'évaluation : les conseils s'affichent au fur et à mesure.
        </p>
      )}
      {advice.map(({ id, level, title, detail, source }) => (
        <Notice key={id} tone={TONES[level]}>
          <b>{title}</b>
          <p className={styles.detail}>{detail}</p>
          {source && <p className={styles.source}>{source}</p>}
        </Notice>
      ))}
      <div className={styles.result}>
        <h3>{retrial ? "Nouvel essai conseillé" : "Lentille proposée"}</h3>
        <p>{retrial ? `Poser la ${retrial} et refaire l'évaluation.` : orderLine(lens)}</p>
      </div>
      {!retrial && <OrderProblems lens={lens} />}
      <div className={styles.buttons}>
        {retrial ? (
          <Button {...blocked} onClick={() => onChange(withRetrial(eye, lens, retrial))}>
            Poser la {retrial}
          </Button>
        ) : (
          <Button icon={ArrowRight} {...toOrder} onClick={order}>
            Reprendre dans la commande
          </Button>
        )}
      </div>
    </EyeSection>
  );
}
