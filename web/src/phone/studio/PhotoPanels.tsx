import { Camera, Check, MonitorUp } from "lucide-react";
import type { Side } from "@/domain/side";
import { Button, type PhotoPicker, Segmented, Slider } from "../kit/controls";
import { Empty, ErrorBanner } from "../kit/pieces";
import { addPhoto, retryPhoto, takesPhotosOf, useLink } from "../link/link-store";
import type { FluoContext } from "../navigation";
import { feedback } from "../shell/feedback";
import type { RealPhoto } from "./useRealPhoto";

export function CapturePanel({ picker }: { picker: PhotoPicker }) {
  return (
    <div className="m-card">
      <Empty
        icon={<Camera size={44} strokeWidth={1.2} />}
        title="Photographiez la fluo"
        hint="Adaptateur smartphone sur la lampe à fente, filtre bleu cobalt. La photo reste sur ce téléphone."
      />
      <Button variant="primary" onClick={picker.openCamera}>
        Prendre la photo
      </Button>
      <Button onClick={picker.openGallery}>Choisir dans la galerie</Button>
    </div>
  );
}

type AlignPanelProps = { aligned: boolean } & Record<
  "onRetake" | "onValidate" | "onRealign" | "onCompare",
  () => void
>;

export function AlignPanel({ aligned, onRetake, onValidate, onRealign, onCompare }: AlignPanelProps) {
  return (
    <>
      {!aligned && (
        <p className="m-note">
          Calez le <b>bord de la lentille</b> sur le cercle jaune : un doigt pour déplacer, deux pour zoomer
          et tourner.
        </p>
      )}
      <div className="m-pair">
        <Button onClick={aligned ? onRealign : onRetake}>{aligned ? "Recaler" : "Reprendre"}</Button>
        <Button variant="primary" onClick={aligned ? onCompare : onValidate}>
          {aligned ? "Comparer" : "Valider le calage"}
        </Button>
      </div>
    </>
  );
}

export interface CompareSettings {
  mode: "split" | "fade";
  split: number;
  opacity: number;
}

const COMPARE_MODES = [
  { value: "split", label: "Volet" },
  { value: "fade", label: "Fondu" },
] as const;

export function ComparePanel({
  settings,
  onChange,
}: {
  settings: CompareSettings;
  onChange: (settings: CompareSettings) => void;
}) {
  return (
    <>
      <Segmented
        label="Comparaison"
        options={COMPARE_MODES}
        value={settings.mode}
        onChange={(mode) => onChange({ ...settings, mode })}
      />
      {settings.mode === "fade" ? (
        <Slider
          label="Photo ↔ simulation"
          min={0}
          max={1}
          step={0.05}
          text={`${Math.round(settings.opacity * 100)} %`}
          value={settings.opacity}
          onChange={(opacity) => onChange({ ...settings, opacity })}
        />
      ) : (
        <p className="m-note">Faites glisser le volet : photo à gauche, simulation à droite.</p>
      )}
    </>
  );
}

/** Sends the photo to the connected workstation, and tells what has become of it. */
export function SendPanel({
  photo,
  side,
  wearer,
  onQueued,
}: {
  photo: RealPhoto;
  side: Side;
  /** Whose photo it is, when the studio shows a wearer's file. */
  wearer?: FluoContext["wearer"];
  onQueued: (id: number) => void;
}) {
  const { session, photos } = useLink();
  const entry = photos.find(({ id }) => id === photo.sentId);
  const sent = entry?.status === "sent";
  // The workstation's file is another wearer's, whatever their name, or one whose wearer it does not know: the
  // photo would go there. No-break spaces keep the guillemets beside their word.
  const whose =
    session?.wearerId === null
      ? "Le poste ne sait pas de quel porteur est le dossier qu'il a ouvert."
      : "Le poste a ouvert le dossier d'un autre porteur.";
  const refusal =
    !session || !wearer
      ? null
      : wearer.madeUp
        ? "Porteur de démonstration : sa photo reste sur ce téléphone."
        : !takesPhotosOf(session, wearer.id)
          ? `${whose} Ouvrez sur le poste un dossier de ce porteur (${wearer.name}), rouvrez «\u00a0Téléphone\u00a0» et scannez le nouveau QR code.`
          : null;

  function send() {
    if (entry) return retryPhoto(entry.id);
    const id = addPhoto(photo.file, side, "Studio fluo · photo de la fluo", wearer?.id);
    if (id === null) return;
    feedback.success();
    onQueued(id);
  }

  return (
    <>
      <ErrorBanner text={entry?.error} />
      {session && (
        <div className="m-send">
          <Button busy={entry?.status === "sending"} disabled={sent || refusal !== null} onClick={send}>
            {sent && <Check />}
            {!sent && entry?.status !== "sending" && <MonitorUp />}
            {sent ? "Envoyée au poste" : `Envoyer au poste · ${side}`}
          </Button>
          <p className="m-note">{session.label}</p>
          {refusal && (
            <p className="m-note" role="alert">
              {refusal}
            </p>
          )}
        </div>
      )}
    </>
  );
}
