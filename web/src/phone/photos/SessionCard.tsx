import { Camera, Images } from "lucide-react";
import { useEffect, useState } from "react";
import { countShots, type PhotoProtocol } from "@/domain/photos";
import { SIDE_LABELS, SIDES } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { Button, Segmented, usePhotoPicker } from "../kit/controls";
import { ErrorBanner } from "../kit/pieces";
import { addPhoto, type LinkSession, setSessionSide, useLink } from "../link/link-store";
import { ProtocolCapture } from "./ProtocolCapture";

const EYES = SIDES.map((side) => ({ value: side, label: SIDE_LABELS[side] }));
const CLOCK_MS = 20_000;

function useMinutesLeft(expiresAt: number): number {
  const [, setTime] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTime(Date.now()), CLOCK_MS);
    return () => clearInterval(timer);
  }, []);
  return Math.max(0, Math.ceil((expiresAt - Date.now()) / 60_000));
}

/** The connected session: which eye, its protocol, and free photos. */
export function SessionCard({ session }: { session: LinkSession }) {
  const { label, side, protocols, expiresAt } = session;
  const { photos, error } = useLink();
  const [capturing, setCapturing] = useState(false);
  const picker = usePhotoPicker((file) => addPhoto(file), { multiple: true });
  const minutes = useMinutesLeft(expiresAt);
  const received = photos.filter(({ status }) => status === "sent").length;
  const protocol = protocols?.[side];

  return (
    <section className="m-card">
      <header>
        <p className="m-overline">Envoi vers le poste</p>
        <h2>{label || "Dossier ouvert sur le poste"}</h2>
        <p className="m-soft">
          {joinPresent([
            minutes > 0 ? `Lien valable encore ${minutes} min` : "Lien bientôt expiré",
            received > 0 && countLabel(received, "photo reçue", "photos reçues"),
          ])}
        </p>
      </header>
      <Segmented label="Œil" options={EYES} value={side} onChange={setSessionSide} />
      {protocol && (
        <>
          <ProtocolSummary protocol={protocol} />
          <Button variant="primary" onClick={() => setCapturing(true)}>
            Commencer · {SIDE_LABELS[side].toLowerCase()}
          </Button>
          <p className="m-overline">Photos libres</p>
        </>
      )}
      <Button variant={protocol ? "secondary" : "primary"} onClick={picker.openCamera}>
        <Camera size={20} />
        Prendre une photo
      </Button>
      <Button onClick={picker.openGallery}>
        <Images size={20} />
        Choisir dans la galerie
      </Button>
      {picker.inputs}
      <ErrorBanner text={error} />
      {capturing && protocols && (
        <ProtocolCapture
          protocols={protocols}
          side={side}
          onSideChange={setSessionSide}
          onClose={() => setCapturing(false)}
        />
      )}
    </section>
  );
}

function ProtocolSummary({ protocol }: { protocol: PhotoProtocol }) {
  return (
    <div className="m-protocol">
      <p>
        <b>{protocol.title}</b>{" "}
        <small>
          {protocol.steps.length} étapes · {countShots(protocol)} photos
        </small>
      </p>
      <ol className="m-steps">
        {protocol.steps.map(({ id, title, shots, settings }) => (
          <li key={id}>
            <p>
              {joinPresent([title, shots.length > 1 && `${shots.length} photos`])}
              {settings.length > 0 && <small>{joinPresent(settings)}</small>}
            </p>
          </li>
        ))}
      </ol>
    </div>
  );
}
