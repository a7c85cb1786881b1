import { Check, Smartphone } from "lucide-react";
import { useState } from "react";
import type { AttachmentTarget } from "@/core/commands/attachments";
import type { NetworkCandidate } from "@/core/commands/phone-upload";
import { countShots, fillSlots, type PhotoProtocols } from "@/domain/photos";
import { SIDES, type Side } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { Badge, SideTag } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Field, Select } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import styles from "./PhoneDialog.module.css";
import { type ReceivedPhoto, usePhoneSession } from "./usePhoneSession";

interface PhoneDialogProps extends AttachmentTarget {
  /** The album of the other eye, when it is another file's. */
  otherSideFileId?: string | null;
  label?: string | null;
  protocols?: PhotoProtocols | null;
  onClose: () => void;
}

const networkOption = (network: NetworkCandidate) => ({
  value: network.ip,
  label: `${network.interface} · ${network.ip}${network.virtual ? " (VPN ou virtuel)" : ""}`,
});

/** A VPN is there, and the code holds another network's address: once the VPN is chosen, it holds that one. */
const showsLocalAddress = (networks: readonly NetworkCandidate[], ip: string | null | undefined) =>
  networks.some((network) => network.virtual) &&
  !networks.some((network) => network.virtual && network.ip === ip);

/** Holds the dialog's state, so that opening it does not render a whole album again. */
export function PhoneButton(props: Omit<PhoneDialogProps, "onClose">) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button
        size="sm"
        icon={Smartphone}
        title="Prendre les photos avec le téléphone, envoyées par le Wi-Fi du magasin"
        onClick={() => setOpen(true)}
      >
        Téléphone
      </Button>
      {open && <PhoneDialog {...props} onClose={() => setOpen(false)} />}
    </>
  );
}

/** Shows the QR code of a session that lasts as long as the dialog, and follows the photos as they come. */
function PhoneDialog({ label = null, protocols = null, onClose, ...target }: PhoneDialogProps) {
  const { session, error, received, chooseNetwork } = usePhoneSession({ ...target, label, protocols });
  const networks = session?.networks ?? [];
  const done = received.length > 0;
  return (
    <Dialog
      className={styles.dialog}
      title="Photos depuis le téléphone"
      subtitle={
        <>
          Scannez ce QR code avec l'appli Orvane (onglet <b>Photos</b>) ou, sans l'appli, avec l'appareil
          photo du téléphone. Les photos arrivent dans ce dossier.
        </>
      }
      footer={
        <Button variant={done ? "primary" : "secondary"} onClick={onClose}>
          {done ? "Terminé" : "Fermer"}
        </Button>
      }
      onClose={onClose}
    >
      <div className={styles.columns}>
        <div className={styles.column}>
          <div className={styles.code}>
            {error && <Smartphone size={40} strokeWidth={1.4} />}
            {!error && session && (
              <img
                src={`data:image/svg+xml;charset=utf-8,${encodeURIComponent(session.qrSvg)}`}
                alt="QR code d'envoi"
              />
            )}
          </div>
          {session && networks.length > 1 && (
            <Field label="Réseau du poste">
              <Select
                title="Le réseau sur lequel est le téléphone : en général le Wi-Fi du magasin, pas un VPN"
                options={networks.map(networkOption)}
                value={session.ip}
                onChange={chooseNetwork}
              />
            </Field>
          )}
        </div>
        {error ? (
          <Notice tone="error">{error}</Notice>
        ) : (
          <div className={styles.column}>
            <Steps side={target.side} />
            {protocols && <ProtocolProgress protocols={protocols} side={target.side} received={received} />}
            <Counter received={received} />
          </div>
        )}
      </div>
      <p className={styles.note}>
        Envoi direct par le réseau du magasin, rien ne passe par Internet. Le lien expire à la fermeture de
        cette fenêtre (15 min au plus). Si Windows demande d'autoriser Orvane dans son pare-feu, acceptez pour
        les réseaux privés. Un Wi-Fi « invité » peut bloquer l'envoi.
        {showsLocalAddress(networks, session?.ip) &&
          " Un VPN est actif sur ce poste : le QR code donne l'adresse du réseau local, pas celle du VPN."}
        {session && <span className={styles.address}>{session.url.split("/p/")[0]}</span>}
      </p>
    </Dialog>
  );
}

const Steps = ({ side }: { side: Side }) => (
  <ol className={styles.steps}>
    <li>
      Le téléphone est sur le <b>même Wi-Fi</b> que ce poste.
    </li>
    <li>
      Appli Orvane : onglet <b>Photos</b> › Scanner. Sinon, l'appareil photo ouvre une page web.
    </li>
    <li>On choisit l'œil ({side} par défaut) et on prend la photo.</li>
  </ol>
);

interface ProgressProps {
  protocols: PhotoProtocols;
  side: Side;
  received: ReceivedPhoto[];
}

function ProtocolProgress({ protocols, side, received }: ProgressProps) {
  const own = protocols[side];
  if (!own) return null;

  function eyeLine(eye: Side) {
    const protocol = protocols[eye];
    if (!protocol) return null;
    const { slots } = fillSlots(
      protocol,
      received.filter((photo) => photo.side === eye),
    );
    const chips = protocol.steps.map(({ id, title, shots }, index) => {
      const taken = slots[index].filter(Boolean).length;
      const done = taken === shots.length;
      const unfinished = taken > 0 ? "warning" : "neutral";
      return (
        <Badge key={id} tone={done ? "success" : unfinished} icon={done ? Check : undefined}>
          {shots.length > 1 ? `${title} ${taken}/${shots.length}` : title}
        </Badge>
      );
    });
    return (
      <li key={eye} className={styles.progress}>
        <SideTag side={eye} />
        <span>{chips}</span>
      </li>
    );
  }

  return (
    <div className={styles.protocol}>
      <p>
        <b>{own.title}</b> dans l'appli : {own.steps.length} étapes, {countShots(own)} photos par œil
      </p>
      <ul>{SIDES.map(eyeLine)}</ul>
    </div>
  );
}

function Counter({ received }: { received: ReceivedPhoto[] }) {
  const counts = SIDES.map((side) => {
    const count = received.filter((photo) => photo.side === side).length;
    return count > 0 && `${countLabel(count, "photo")} ${side}`;
  });
  const any = received.length > 0;
  return (
    <p className={styles.counter} role="status" data-tone={any ? "success" : "neutral"}>
      {any ? <Check size={17} strokeWidth={2.5} /> : <Smartphone size={17} />}
      {joinPresent(counts) || "En attente du téléphone…"}
    </p>
  );
}
