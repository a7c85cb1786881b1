import { ChevronLeft, ChevronRight, ExternalLink, X } from "lucide-react";
import { assetUrl } from "@/core/shell";
import { type AttachmentRecord, isVideo } from "@/domain/photos";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { Button, IconButton } from "@/ui/Button";
import { useWindowKeys } from "@/ui/keys";
import { Modal } from "@/ui/Modal";
import { useNotify } from "@/ui/Toasts";
import { StoredPhoto } from "../StoredPhoto";
import styles from "./Lightbox.module.css";

interface LightboxProps {
  attachments: AttachmentRecord[];
  shownId: string;
  side: Side;
  /** Null closes. */
  onShow: (id: string | null) => void;
  onOpenOutside: (attachment: AttachmentRecord) => void;
}

/** One photo or video over the whole window. */
export function Lightbox(props: LightboxProps) {
  const index = props.attachments.findIndex(({ id }) => id === props.shownId);
  return index < 0 ? null : <Enlarged {...props} index={index} />;
}

function Enlarged({ attachments, index, side, onShow, onOpenOutside }: LightboxProps & { index: number }) {
  const notify = useNotify();
  const shown = attachments[index];
  const count = attachments.length;
  const move = (step: number) => onShow(attachments[(index + step + count) % count].id);

  useWindowKeys(
    (event) => {
      if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
      event.preventDefault();
      event.stopPropagation();
      move(event.key === "ArrowLeft" ? -1 : 1);
    },
    { capture: true },
  );

  const reportUnplayable = () =>
    notify(
      "error",
      "Vidéo illisible ici",
      "Ouvrez-la avec le lecteur de l'ordinateur (bouton sous la vidéo).",
    );

  return (
    <Modal
      layer="lightbox"
      aria-label={shown.filename}
      className={styles.lightbox}
      backdropClassName={styles.backdrop}
      onClose={() => onShow(null)}
    >
      <div className={styles.stage}>
        {isVideo(shown) ? (
          // biome-ignore lint/a11y/useMediaCaption: the fitter's own film of an eye
          <video key={shown.id} src={assetUrl(shown.filePath)} controls autoPlay onError={reportUnplayable} />
        ) : (
          <StoredPhoto path={shown.filePath} alt={shown.label || shown.filename} unreadable={null} />
        )}
      </div>
      <div className={styles.caption}>
        <p>
          {shown.filename} · {index + 1}/{count} · {SIDE_LABELS[side].toLowerCase()}
        </p>
        {shown.label && <strong>{shown.label}</strong>}
        {isVideo(shown) && (
          <Button variant="onBrand" size="sm" icon={ExternalLink} onClick={() => onOpenOutside(shown)}>
            Ouvrir avec le lecteur de l'ordinateur
          </Button>
        )}
      </div>
      <IconButton
        className={styles.close}
        variant="onBrand"
        icon={X}
        label="Fermer"
        onClick={() => onShow(null)}
      />
      {count > 1 && (
        <>
          <IconButton
            className={styles.previous}
            variant="onBrand"
            icon={ChevronLeft}
            label="Précédente"
            onClick={() => move(-1)}
          />
          <IconButton
            className={styles.next}
            variant="onBrand"
            icon={ChevronRight}
            label="Suivante"
            onClick={() => move(1)}
          />
        </>
      )}
    </Modal>
  );
}
