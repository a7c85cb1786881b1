import { Camera, Check } from "lucide-react";
import { type ReactNode, useState } from "react";
import { type AttachmentRecord, countShots, fillSlots, type PhotoProtocol, shotLabel } from "@/domain/photos";
import { Badge } from "@/ui/Badge";
import { Segmented } from "@/ui/Segmented";
import panel from "./AttachmentsPanel.module.css";
import styles from "./ProtocolSlots.module.css";
import type { Album } from "./useAlbum";
import { PASTE_SHORTCUT } from "./useDropAndPaste";

interface ProtocolSlotsProps {
  protocol: PhotoProtocol;
  attachments: AttachmentRecord[];
  album: Album;
  /** The label of the slot over which files are held. */
  dropLabel: string | null;
  tile: (attachment: AttachmentRecord, badge: string) => ReactNode;
  grid: (attachments: AttachmentRecord[]) => ReactNode;
}

/** The steps of a protocol with one place for each shot, then whatever fits none. */
export function ProtocolSlots({ protocol, attachments, album, dropLabel, tile, grid }: ProtocolSlotsProps) {
  const [choices, setChoices] = useState<Record<string, string>>({});
  const { slots, others } = fillSlots(protocol, attachments);
  const filled = attachments.length - others.length;
  const choiceOf = ({ id, choice }: PhotoProtocol["steps"][number]) => choices[id] ?? choice?.options[0];

  function slot(stepIndex: number, shotIndex: number) {
    const step = protocol.steps[stepIndex];
    const shot = step.shots[shotIndex];
    const label = shotLabel(protocol, stepIndex, shotIndex, choiceOf(step));
    const photo = slots[stepIndex][shotIndex];
    return (
      <div key={shot.id} className={styles.slot} data-slot={label} data-aimed={label === dropLabel}>
        {photo ? (
          tile(photo, shot.label)
        ) : (
          <button
            type="button"
            className={styles.emptySlot}
            title={`Déposer, coller (${PASTE_SHORTCUT}) ou cliquer pour ajouter la photo`}
            disabled={album.busy}
            onClick={() => album.pickForSlot(label)}
          >
            <Camera size={18} />
            {shot.label || "Photo"}
          </button>
        )}
      </div>
    );
  }

  return (
    <>
      <div className={styles.protocol}>
        <h4>{protocol.title}</h4>
        <Badge tone={filled === countShots(protocol) ? "success" : "neutral"}>
          {filled}/{countShots(protocol)} photos
        </Badge>
      </div>
      <ol>
        {protocol.steps.map((step, stepIndex) => (
          <li key={step.id} className={styles.step} data-single={step.shots.length === 1}>
            <span className={styles.number} data-done={slots[stepIndex].every(Boolean)}>
              {slots[stepIndex].every(Boolean) ? <Check size={13} strokeWidth={3} /> : stepIndex + 1}
            </span>
            <div className={styles.text}>
              <strong>{step.title}</strong>
              {step.settings.length > 0 && <p>{step.settings.join(" · ")}</p>}
              {step.checks.length > 0 && <p>À voir : {step.checks.join(" · ")}</p>}
              {step.choice && (
                <Segmented
                  size="sm"
                  label={step.choice.label}
                  options={step.choice.options.map((option) => ({
                    value: option,
                    label: option,
                    title: `${step.choice?.label} notée avec les photos ajoutées depuis le poste`,
                  }))}
                  value={choiceOf(step)}
                  onChange={(option) => setChoices({ ...choices, [step.id]: option })}
                />
              )}
            </div>
            <div className={styles.shots}>{step.shots.map((_, shotIndex) => slot(stepIndex, shotIndex))}</div>
          </li>
        ))}
      </ol>
      {others.length > 0 && (
        <div className={panel.group}>
          <h4>Autres photos & documents</h4>
          {grid(others)}
        </div>
      )}
    </>
  );
}
