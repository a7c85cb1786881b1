import { ClipboardPaste, ImagePlus, Plus } from "lucide-react";
import { type ReactNode, useState } from "react";
import {
  type AlbumContext,
  type AlbumGroup,
  type AttachmentRecord,
  groupAlbum,
  isImage,
  isVideo,
  type PhotoProtocols,
} from "@/domain/photos";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { Button } from "@/ui/Button";
import { PhoneButton } from "../phone/PhoneDialog";
import { useIsUnreadable } from "../StoredPhoto";
import styles from "./AttachmentsPanel.module.css";
import { AttachmentTile } from "./AttachmentTile";
import { Lightbox } from "./Lightbox";
import { ProtocolSlots } from "./ProtocolSlots";
import { useAlbum } from "./useAlbum";
import { PASTE_SHORTCUT, useDropAndPaste } from "./useDropAndPaste";
import { useTilesDrawn } from "./useTilesDrawn";

interface AttachmentsPanelProps extends AlbumContext {
  /** The file whose album holds the photos. */
  fileId: string;
  side: Side;
  /** The album of the other eye, when it is another file's: the phone's photos of that eye go there. */
  otherSideFileId?: string | null;
  /** What the phone app shows of the session. */
  label?: string | null;
  protocols?: PhotoProtocols | null;
  /** The name of the wearer whose album it is. */
  owner?: string | null;
}

/**
 * The photos, videos and documents of one eye, and every way to add some. A follow-up of a series shows its first
 * file's album; what is added goes in marked as the follow-up's, so the phone's session, opened on one, ends as
 * another file or follow-up is shown.
 */
export const AttachmentsPanel = (props: AttachmentsPanelProps) => (
  <Panel key={JSON.stringify([props.fileId, props.side, props.followupId ?? null])} {...props} />
);

function Panel({
  fileId,
  side,
  otherSideFileId,
  label,
  protocols,
  owner,
  ...context
}: AttachmentsPanelProps) {
  const target = { fileId, side, followupId: context.followupId || null };
  const album = useAlbum(target, owner);
  const { ref, dropLabel } = useDropAndPaste(album);
  const [enlargedId, setEnlargedId] = useState<string | null>(null);
  const isUnreadable = useIsUnreadable();

  const { attachments } = album;
  const protocol = protocols?.[side];
  const groups = attachments && !protocol ? groupAlbum(attachments, context) : undefined;
  const drawn = useTilesDrawn(attachments?.length ?? 0);
  // Those further down the panel hold their place until their turn comes.
  const onScreenOrder = groups?.flatMap((group) => group.attachments) ?? attachments ?? [];
  const waiting = new Set(onScreenOrder.slice(drawn).map(({ id }) => id));
  const eye = SIDE_LABELS[side].toLowerCase();
  const canEnlarge = (each: AttachmentRecord) =>
    isVideo(each) || (isImage(each) && !isUnreadable(each.filePath));

  const tile = (attachment: AttachmentRecord, badge?: string) =>
    waiting.has(attachment.id) ? (
      <div key={attachment.id} className={styles.waiting} />
    ) : (
      <AttachmentTile
        key={attachment.id}
        attachment={attachment}
        badge={badge}
        album={album}
        onEnlarge={canEnlarge(attachment) ? () => setEnlargedId(attachment.id) : undefined}
      />
    );

  const grid = (shown: AttachmentRecord[]) =>
    shown.length > 0 ? (
      <div className={styles.grid}>{shown.map((attachment) => tile(attachment))}</div>
    ) : (
      <button type="button" className={styles.invitation} disabled={album.busy} onClick={album.pick}>
        <ImagePlus size={20} />
        Aucune photo — glissez une image ici, collez-la ({PASTE_SHORTCUT}) ou envoyez-la depuis le téléphone
      </button>
    );

  return (
    <section ref={ref} className={styles.panel} data-side={side} aria-label={`Photos de l'${eye}`}>
      <div className={styles.header}>
        <h3>Photos, vidéos & documents</h3>
        <div className={styles.actions}>
          <Button
            size="sm"
            icon={ClipboardPaste}
            title={`Coller l'image copiée (${PASTE_SHORTCUT} sur ce bloc)`}
            disabled={album.busy}
            onClick={() => album.paste()}
          >
            Coller
          </Button>
          <PhoneButton {...target} {...{ otherSideFileId, label, protocols }} />
          <Button size="sm" icon={Plus} busy={album.busy} onClick={album.pick}>
            {album.busy ? "Ajout…" : "Ajouter"}
          </Button>
        </div>
      </div>

      {attachments && protocol && (
        <ProtocolSlots {...{ protocol, attachments, album, dropLabel, tile, grid }} />
      )}
      {attachments && groups && <Groups {...{ attachments, groups, context, grid }} />}
      {dropLabel !== null && (
        <p className={styles.drop}>
          <span>Déposer ici · {eye}</span>
        </p>
      )}

      {attachments && enlargedId && (
        <Lightbox
          attachments={attachments.filter(canEnlarge)}
          shownId={enlargedId}
          side={side}
          onShow={setEnlargedId}
          onOpenOutside={album.openOutside}
        />
      )}
    </section>
  );
}

interface GroupsProps {
  attachments: AttachmentRecord[];
  groups: AlbumGroup[];
  context: AlbumContext;
  grid: (attachments: AttachmentRecord[]) => ReactNode;
}

/** Visit by visit, with titles, unless the only group is the open follow-up's. */
function Groups({ attachments, groups, context, grid }: GroupsProps) {
  const current = context.followupId || null;
  const [only] = groups;
  if (groups.length === 0 || (groups.length === 1 && current !== null && only.followupId === current))
    return grid(attachments);
  return groups.map((group) => (
    <div key={group.followupId} className={styles.group}>
      <h4>{group.title}</h4>
      {grid(group.attachments)}
    </div>
  ));
}
