import { ImagePlus, X } from "lucide-react";
import { useRef } from "react";
import { MOST_SCREENSHOTS, sizeText, type TicketShot } from "@/domain/support";
import { Button, IconButton } from "@/ui/Button";
import { IS_APPLE } from "@/ui/keys";
import styles from "./NewTicketDialog.module.css";

const PASTE_HINT = IS_APPLE
  ? "⌃⇧⌘4 copie une zone de l'écran : collez-la ici avec ⌘V."
  : "Win+Maj+S copie une zone de l'écran : collez-la ici avec Ctrl+V.";

interface ScreenshotFieldProps {
  shots: readonly TicketShot[];
  preparing: boolean;
  onAdd(files: File[]): void;
  onRemove(id: string): void;
}

export function ScreenshotField({ shots, preparing, onAdd, onRemove }: ScreenshotFieldProps) {
  const picker = useRef<HTMLInputElement>(null);
  return (
    <div className={styles.group}>
      <p className={styles.label}>
        Captures d'écran{" "}
        <small>
          {shots.length}/{MOST_SCREENSHOTS}
        </small>
      </p>
      <div className={styles.shots}>
        {shots.map(({ id, name, mimeType, data, size }) => (
          <figure key={id} className={styles.shot}>
            <img src={`data:${mimeType};base64,${data}`} alt={name} />
            <figcaption>{sizeText(size)}</figcaption>
            <IconButton
              icon={X}
              size="sm"
              variant="secondary"
              label="Retirer cette capture"
              onClick={() => onRemove(id)}
            />
          </figure>
        ))}
        {shots.length < MOST_SCREENSHOTS && (
          <Button icon={ImagePlus} busy={preparing} onClick={() => picker.current?.click()}>
            Ajouter
          </Button>
        )}
      </div>
      <input
        ref={picker}
        hidden
        type="file"
        multiple
        accept="image/png,image/jpeg,image/webp,image/gif,image/bmp"
        onChange={({ target }) => {
          onAdd([...(target.files ?? [])]);
          target.value = ""; // Or choosing the same file again would change nothing.
        }}
      />
      <p className={styles.hint}>
        {PASTE_HINT} Évitez si possible les captures où figure le nom d'un porteur.
      </p>
    </div>
  );
}
