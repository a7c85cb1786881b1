import { ClipboardCheck, Copy, ExternalLink } from "lucide-react";
import { useState } from "react";
import { useNavigation } from "@/core/navigation";
import { copyText } from "@/core/shell";
import { useLoad } from "@/core/useLoad";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import {
  buildOrderSheet,
  type LensOrder,
  newOrder,
  ORDER_STATUS_LABELS,
  type OrderLine,
  orderBlock,
  sheetDetails,
  sheetText,
} from "@/domain/orders";
import type { FileView } from "@/domain/visits";
import type { Wearer } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import { useNotify } from "@/ui/Toasts";
import styles from "./OrderDialog.module.css";
import { OrderLineTitle } from "./OrderLineTitle";
import { useOrderSite } from "./useOrderSite";
import { useOrders } from "./useOrders";

interface OrderDialogProps {
  wearer: Wearer;
  file: Pick<FileView, "fileId" | "eyes">;
  fileLabel?: string | null;
  onClose(): void;
}

/** The order sheet of a file's lenses, to copy into the ordering site and to keep in the history. */
export function OrderDialog({ wearer, file, fileLabel, onClose }: OrderDialogProps) {
  const notify = useNotify();
  const { navigate } = useNavigation();
  const { orders, recordOrder } = useOrders();
  const site = useOrderSite();
  const [stage, setStage] = useState<"open" | "recording" | "recorded">("open");

  const sheet = buildOrderSheet(wearer, fileLabel, file.eyes);
  const [first] = sheet.lines;
  const severalModels = sheet.lines.some(({ modelId }) => modelId !== first.modelId);
  const earlier = orders.filter(({ fileId }) => fileId === file.fileId);
  const recorded = stage === "recorded";
  // A lens that must not be made is neither kept for ordering nor copied into the ordering form. An ortho-K
  // follow-up's map was taken on the moulded cornea, often oblate: the lens stands on the series' first one.
  const { loadEyesToTakeOver } = useWearerSession();
  // Until that cornea is known, the lens is not checked, nor ordered, on the moulded one.
  const fittedOn = useLoad(`cornea:${file.fileId}`, () => loadEyesToTakeOver(file.fileId));
  const block = fittedOn.error ?? orderBlock(file.eyes, fittedOn.value?.eyes);
  const held = block !== null || fittedOn.loading;

  async function record() {
    setStage("recording");
    const kept = await recordOrder(newOrder(wearer, file.fileId, sheet));
    setStage(kept ? "recorded" : "open");
    if (!kept) return;
    const copied = await copyText(sheetText(sheet)).then(
      () => "Bon de commande copié. ",
      () => "",
    );
    notify("success", "Commande enregistrée", `${copied}Retrouvez-la dans Historique.`);
  }

  function showHistory() {
    onClose();
    navigate("orders");
  }

  const recordLabel = earlier.length > 0 ? "Enregistrer à nouveau" : "Enregistrer la commande";
  return (
    <Dialog
      title="Commander les lentilles"
      subtitle={
        <>
          <b>{sheet.wearer}</b>
          {sheetDetails(sheet) && ` · ${sheetDetails(sheet)}`}
        </>
      }
      size="lg"
      layer="order-sheet"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Fermer
          </Button>
          <Button
            icon={Copy}
            disabled={held}
            title={block ?? undefined}
            onClick={() => site.copySheet(sheet, "À coller où vous voulez : mail, notes, formulaire.")}
          >
            Copier
          </Button>
          {first && (
            <Button
              variant={recorded ? "primary" : "secondary"}
              icon={ExternalLink}
              onClick={() => site.openCatalogue(first.model)}
            >
              Ouvrir {site.host}
            </Button>
          )}
          {!recorded && (
            <Button
              variant="primary"
              icon={ClipboardCheck}
              busy={stage === "recording"}
              disabled={!first || held}
              title={block ?? undefined}
              onClick={record}
            >
              {stage === "recording" ? "Enregistrement…" : recordLabel}
            </Button>
          )}
        </>
      }
    >
      {block && <Notice tone="error">{block}</Notice>}
      {sheet.lines.map((line) => (
        <LineBlock key={line.side} line={line} onCatalogue={severalModels ? site.openCatalogue : undefined} />
      ))}
      {(recorded || earlier.length > 0) && (
        <Notice
          tone={recorded ? "success" : "info"}
          action={
            <Button variant="text" size="sm" onClick={showHistory}>
              Voir l'historique
            </Button>
          }
        >
          {recorded ? "Enregistrée dans l'historique" : earlierText(earlier)}
        </Notice>
      )}
      <p className={styles.note}>
        La commande se saisit pour l'instant sur {site.host} : ce bon reprend les paramètres dans les termes
        du formulaire, à recopier tels quels. Enregistrez-la pour la retrouver dans l'historique du poste.
      </p>
    </Dialog>
  );
}

function earlierText([newest, ...older]: readonly LensOrder[]): string {
  const day = formatDate(newest.createdAt, DATE_PATTERNS.short);
  const more = older.length > 0 ? ` (+${older.length})` : "";
  return `Déjà enregistrée le ${day} · ${ORDER_STATUS_LABELS[newest.status].toLowerCase()}${more}`;
}

function LineBlock({ line, onCatalogue }: { line: OrderLine; onCatalogue?: (model: string) => void }) {
  return (
    <section className={styles.line} data-side={line.side} aria-label={line.side}>
      <div className={styles.lineHead}>
        <OrderLineTitle line={line} />
        {onCatalogue && (
          <Button variant="text" size="sm" icon={ExternalLink} onClick={() => onCatalogue(line.model)}>
            Voir au catalogue
          </Button>
        )}
      </div>
      <dl className={styles.parameters}>
        {line.params.map(({ label, value }) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
