import "./photos.css";
import { Check, ScanLine } from "lucide-react";
import { useEffect, useState } from "react";
import { Cover } from "../kit/Cover";
import { Button, Pill } from "../kit/controls";
import { ErrorBanner } from "../kit/pieces";
import { RootScreen } from "../kit/Screen";
import {
  cancelScan,
  connectSession,
  disconnectSession,
  type PhotoEntry,
  retryPhoto,
  scanSessionCode,
  useLink,
} from "../link/link-store";
import { feedback } from "../shell/feedback";
import { SessionCard } from "./SessionCard";

const STATUS_WORDS = { sent: "reçue", sending: "envoi…", failed: "échec" };

export function PhotosScreen() {
  const { session, photos, error } = useLink();
  return (
    <RootScreen title="Photos" subtitle="Envoyées au dossier ouvert sur le poste">
      {/* The key ends a capture with its session: a photo taken for one wearer must not go to the next. */}
      {session ? <SessionCard key={session.url} session={session} /> : <ConnectCard error={error} />}
      {photos.length > 0 && (
        <ul className="m-photo-grid" aria-label="Photos envoyées">
          {photos.map((photo) => (
            <PhotoTile key={photo.id} photo={photo} connected={session !== null} />
          ))}
        </ul>
      )}
      {session && <Button onClick={disconnectSession}>Terminer</Button>}
    </RootScreen>
  );
}

function ConnectCard({ error }: { error: string | null }) {
  const [stage, setStage] = useState<"idle" | "scanning" | "connecting">("idle");

  async function scan() {
    feedback.tick();
    setStage("scanning");
    const text = await scanSessionCode();
    if (text) {
      setStage("connecting");
      if (await connectSession(text)) feedback.success();
    }
    setStage("idle");
  }

  // A link opened during the scan connects, and takes this card away: the camera must not stay on.
  useEffect(() => cancelScan, []);

  return (
    <section className="m-card">
      <ol className="m-steps">
        <li>
          <p>Sur le poste, ouvrez le dossier du porteur.</p>
        </li>
        <li>
          <p>
            Dans <b>Photos & documents</b>, touchez <b>Téléphone</b> : un QR code s'affiche.
          </p>
        </li>
        <li>
          <p>Scannez-le ici, puis photographiez : chaque photo arrive dans le dossier.</p>
        </li>
      </ol>
      <Button variant="primary" busy={stage === "connecting"} onClick={scan}>
        {stage !== "connecting" && <ScanLine size={20} />}
        Scanner le QR code du poste
      </Button>
      <ErrorBanner text={error} />
      <p className="m-note">
        Le téléphone doit être sur le même Wi-Fi que le poste. Rien ne passe par Internet.
      </p>
      {stage === "scanning" && (
        <Cover label="Scanner le QR code" className="m-scan" onClose={cancelScan}>
          <div className="m-scan__frame" />
          <p>Visez le QR code affiché sur le poste</p>
          <Button onClick={cancelScan}>Annuler</Button>
        </Cover>
      )}
    </section>
  );
}

function PhotoTile({ photo, connected }: { photo: PhotoEntry; connected: boolean }) {
  const { id, preview, side, label, status, error } = photo;
  return (
    <li className={`m-photo is-${status}`} title={error}>
      <img src={preview} alt={label} decoding="async" />
      {status === "failed" && connected && <Pill onClick={() => retryPhoto(id)}>Réessayer</Pill>}
      <p>
        {status === "sent" && <Check size={14} strokeWidth={2.6} />}
        {side} · {STATUS_WORDS[status]}
      </p>
    </li>
  );
}
