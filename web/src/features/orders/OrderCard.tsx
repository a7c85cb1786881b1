import { Check, Copy, ExternalLink, Trash2, Undo2 } from "lucide-react";
import { memo, useState } from "react";
import { formatDate } from "@/domain/dates";
import {
  type LensOrder,
  ORDER_STATUS_LABELS,
  orderParametersText,
  recordedSheetBlock,
} from "@/domain/orders";
import { joinPresent } from "@/domain/text";
import { WearerAvatar, WearerName } from "@/features/wearers";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import styles from "./OrderCard.module.css";
import { OrderLineTitle } from "./OrderLineTitle";
import type { OrderSite } from "./useOrderSite";
import type { OrderHistory } from "./useOrders";

interface OrderCardProps extends Pick<OrderHistory, "setOrderStatus" | "removeOrder"> {
  order: LensOrder;
  site: OrderSite;
  onOpen(order: LensOrder): void;
}

export const OrderCard = memo(function OrderCard(props: OrderCardProps) {
  const { order, onOpen } = props;
  const { wearer, sheet, status, createdAt } = order;
  return (
    <li className={styles.card}>
      <div className={styles.head}>
        <button
          type="button"
          className={styles.wearer}
          title="Ouvrir le porteur et le dossier d'origine"
          onClick={() => onOpen(order)}
        >
          <WearerAvatar wearer={wearer} size={32} />
          <WearerName wearer={wearer} />
        </button>
        <span className={styles.when}>
          {joinPresent([formatDate(createdAt, "d MMM yyyy 'à' HH:mm") || createdAt, sheet.fileLabel])}
        </span>
        <Badge tone={status === "placed" ? "success" : "warning"}>{ORDER_STATUS_LABELS[status]}</Badge>
      </div>
      <div className={styles.lines}>
        {sheet.lines.map((line) => (
          <div key={line.side}>
            <OrderLineTitle line={line} />
            <p>{orderParametersText(line)}</p>
          </div>
        ))}
      </div>
      <Actions {...props} />
    </li>
  );
});

function Actions({ order: { id, status, sheet }, site, setOrderStatus, removeOrder }: OrderCardProps) {
  const [asking, setAsking] = useState(false);
  const [first] = sheet.lines;
  const placed = status === "placed";
  // Recorded before its values were checked, a sheet with a lens that is not made is not pasted into the form.
  const block = recordedSheetBlock(sheet);
  return (
    <div className={styles.actions}>
      <Button
        size="sm"
        icon={placed ? Undo2 : Check}
        title={placed ? undefined : `La commande a été passée sur ${site.host}`}
        onClick={() => setOrderStatus(id, placed ? "prepared" : "placed")}
      >
        {placed ? "Remettre à passer" : "Marquer passée"}
      </Button>
      <Button
        variant="ghost"
        size="sm"
        icon={Copy}
        disabled={block !== null}
        title={block ?? undefined}
        onClick={() => site.copySheet(sheet, `À coller sur ${site.host}, dans un mail ou vos notes.`)}
      >
        Copier
      </Button>
      {first && (
        <Button variant="ghost" size="sm" icon={ExternalLink} onClick={() => site.openCatalogue(first.model)}>
          {site.host}
        </Button>
      )}
      <span className={styles.removal}>
        {asking ? (
          <>
            Retirer cette commande de l'historique ?
            <Button variant="danger" size="sm" onClick={() => removeOrder(id)}>
              Oui, supprimer
            </Button>
            <Button size="sm" autoFocus onClick={() => setAsking(false)}>
              Non
            </Button>
          </>
        ) : (
          <Button
            variant="ghost"
            size="sm"
            icon={Trash2}
            title="Retirer de l'historique"
            onClick={() => setAsking(true)}
          >
            Supprimer
          </Button>
        )}
      </span>
    </div>
  );
}
