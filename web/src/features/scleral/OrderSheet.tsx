import { Check, Copy, Plus } from "lucide-react";
import { copyText } from "@/core/shell";
import { parseDate } from "@/domain/dates";
import {
  cancelOrdered,
  lensInPlace,
  markOrdered,
  orderDates,
  orderSheet,
  sheetProblems,
  type VevuderRecord,
} from "@/domain/scleral";
import { SIDES } from "@/domain/side";
import { Button } from "@/ui/Button";
import { Notice } from "@/ui/Notice";
import { Card } from "@/ui/Page";
import { useNotify } from "@/ui/Toasts";
import { orderedText } from "./order-dates";
import styles from "./VevuderPanel.module.css";

interface OrderSheetProps {
  record: VevuderRecord;
  /** What the fields refuse: the record holds another value there meanwhile. */
  refused?: readonly string[];
  onChange: (record: VevuderRecord) => void;
  onNewControl: () => void;
}

/** The lines to paste into the maker's order form, and what follows the order. */
export function OrderSheet({ record, refused = [], onChange, onNewControl }: OrderSheetProps) {
  const notify = useNotify();
  if (!SIDES.some((side) => lensInPlace(record.eyes[side]))) return null;
  const lines = orderSheet(record);
  const ordered = orderDates(record).flatMap(({ side, orderedAt }) => {
    const date = parseDate(orderedAt);
    return date ? { side, text: orderedText(date) } : [];
  });
  // One date for the order, unless an eye was ordered again on another day.
  const orderedLines =
    new Set(ordered.map(({ text }) => text)).size > 1
      ? ordered.map(({ side, text }) => `${side} : ${text}`)
      : ordered.slice(0, 1).map(({ text }) => text);
  // A lens that is missing a value or is not made is neither copied into the maker's form nor ordered.
  const problems = sheetProblems(record);
  const waiting = [...refused, ...problems];
  const blocked = waiting.length > 0 ? waiting.join(" ") : undefined;

  const copy = () =>
    copyText(lines.join("\n")).then(
      () => notify("success", "Commande copiée", "À coller dans le bon de commande Norvel (notes OD / OG)."),
      () => notify("error", "Copie impossible"),
    );

  return (
    <Card
      title="Bon de commande"
      aria-label="Bon de commande"
      actions={
        lines.length > 0 && (
          <Button
            variant="primary"
            icon={Copy}
            disabled={blocked !== undefined}
            title={blocked}
            onClick={copy}
          >
            Copier
          </Button>
        )
      }
    >
      {problems.length > 0 && (
        <Notice tone="error">
          {problems.map((problem) => (
            <p key={problem}>{problem}</p>
          ))}
        </Notice>
      )}
      {lines.map((line) => (
        <p key={line} className={styles.result}>
          {line}
        </p>
      ))}
      {lines.length > 0 && (
        <div className={styles.buttons}>
          {record.orderedAt !== null ? (
            <>
              <div>
                {orderedLines.map((line) => (
                  <p key={line}>{line}</p>
                ))}
              </div>
              <Button variant="ghost" onClick={() => onChange(cancelOrdered(record))}>
                Annuler
              </Button>
            </>
          ) : (
            <Button
              icon={Check}
              disabled={blocked !== undefined}
              title={blocked}
              onClick={() => onChange(markOrdered(record, new Date().toISOString()))}
            >
              Marquer comme commandée
            </Button>
          )}
        </div>
      )}
      <div className={styles.followUp}>
        <p className={styles.remark}>
          À la livraison puis après quelques heures de port : contrôler la lentille portée.
        </p>
        <Button icon={Plus} onClick={onNewControl}>
          Nouveau contrôle
        </Button>
      </div>
    </Card>
  );
}
