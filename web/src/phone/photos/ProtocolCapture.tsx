import "./capture.css";
import { ArrowRight, Check, ChevronLeft, Images } from "lucide-react";
import { useEffect, useState } from "react";
import { type PhotoProtocol, type PhotoProtocols, type PhotoStep, shotLabel } from "@/domain/photos";
import { otherSide, SIDE_LABELS, type Side } from "@/domain/side";
import { countLabel } from "@/domain/text";
import { cx } from "@/ui/cx";
import { ProtocolIllustration } from "@/views/photos";
import { Cover } from "../kit/Cover";
import { Button, CloseButton, Pill, Segmented, usePhotoPicker } from "../kit/controls";
import { addPhoto, useLink } from "../link/link-store";
import { feedback } from "../shell/feedback";

interface ProtocolCaptureProps {
  protocols: PhotoProtocols;
  side: Side;
  onSideChange: (side: Side) => void;
  onClose: () => void;
}

/** Guides the fitter through a protocol, one screen for each shot, and sends each photo under its shot's label. */
export function ProtocolCapture({ protocols, side, onSideChange, onClose }: ProtocolCaptureProps) {
  // By step id. Unlike the rest, the choices hold for the other eye too.
  const [choices, setChoices] = useState<Partial<Record<string, string>>>({});
  const protocol = protocols[side];
  const other = otherSide(side);
  if (!protocol) return null;
  return (
    <Cover label={protocol.title} className="m-run" onClose={onClose}>
      <EyeRun
        key={side}
        protocol={protocol}
        side={side}
        choiceOf={(step) => choices[step.id] ?? step.choice?.options[0] ?? ""}
        onChoose={(step, choice) => setChoices({ ...choices, [step.id]: choice })}
        onOtherEye={protocols[other] && (() => onSideChange(other))}
        onClose={onClose}
      />
    </Cover>
  );
}

interface EyeRunProps {
  protocol: PhotoProtocol;
  side: Side;
  choiceOf: (step: PhotoStep) => string;
  onChoose: (step: PhotoStep, choice: string) => void;
  onOtherEye?: () => void;
  onClose: () => void;
}

function EyeRun({ protocol, side, choiceOf, onChoose, onOtherEye, onClose }: EyeRunProps) {
  const [position, setPosition] = useState(0);
  const [photo, setPhoto] = useState<File | null>(null);
  const [sentIds, setSentIds] = useState<Record<number, number>>({});
  const [ticks, setTicks] = useState<Record<string, boolean>>({});
  const picker = usePhotoPicker(setPhoto);
  const shots = protocol.steps.flatMap((step, stepIndex) =>
    step.shots.map((shot, shotIndex) => ({ step, stepIndex, shot, shotIndex })),
  );
  const finished = position >= shots.length;

  function goTo(next: number) {
    setPhoto(null);
    setPosition(next);
  }

  const header = (
    <>
      <header className="m-navbar">
        {position > 0 && !finished && (
          <button
            type="button"
            className="m-icon-button"
            aria-label="Photo précédente"
            onClick={() => goTo(position - 1)}
          >
            <ChevronLeft size={28} />
          </button>
        )}
        <p className="m-navbar__title">
          {protocol.lens} · {side}
        </p>
        <div className="m-navbar__actions">
          <CloseButton onClick={onClose} />
        </div>
      </header>
      <div className="m-run__progress">
        {shots.map(({ step, shot }, index) => (
          <i
            key={`${step.id} ${shot.id}`}
            className={cx(index < position && "is-done", index === position && "is-current")}
          />
        ))}
      </div>
    </>
  );

  if (finished) {
    return (
      <>
        {header}
        <RunSummary side={side} photoIds={Object.values(sentIds)} shotCount={shots.length} />
        <footer className="m-column">
          {onOtherEye && (
            <Button variant="primary" onClick={onOtherEye}>
              Passer à l'{SIDE_LABELS[otherSide(side)].toLowerCase()}
            </Button>
          )}
          <Button onClick={onClose}>Terminer</Button>
        </footer>
      </>
    );
  }

  const { step, stepIndex, shot, shotIndex } = shots[position];

  function validate(file: File) {
    const id = addPhoto(file, side, shotLabel(protocol, stepIndex, shotIndex, choiceOf(step)));
    if (id === null) return;
    setSentIds({ ...sentIds, [position]: id });
    feedback.success();
    goTo(position + 1);
  }

  return (
    <>
      {header}
      <div className="m-scroll">
        <div>
          <p className="m-overline">
            Étape {stepIndex + 1} sur {protocol.steps.length}
          </p>
          <h2>{step.title}</h2>
          {shot.label && (
            <p className="m-run__shot">
              {shot.label} · {shotIndex + 1}/{step.shots.length}
            </p>
          )}
        </div>
        <div className="m-run__stage">
          {photo ? (
            <PhotoPreview file={photo} />
          ) : (
            <ProtocolIllustration illustration={step.illustration} side={side} focus={shot.id} />
          )}
        </div>
        <p className="m-params">
          {step.settings.map((setting) => (
            <span key={setting} className="m-param m-param--accent">
              {setting}
            </span>
          ))}
        </p>
        {step.choice && (
          <div className="m-run__choice">
            {step.choice.label}
            <Segmented
              label={step.choice.label}
              options={step.choice.options.map((option) => ({ value: option, label: option }))}
              value={choiceOf(step)}
              onChange={(choice) => onChoose(step, choice)}
            />
          </div>
        )}
        <p>{step.instructions}</p>
        {step.checks.map((check) => {
          const key = `${step.id} ${check}`;
          return (
            <Pill
              key={key}
              on={ticks[key] ?? false}
              onClick={() => setTicks({ ...ticks, [key]: !ticks[key] })}
            >
              <Check />
              {check}
            </Pill>
          );
        })}
      </div>
      {photo ? (
        <footer className="m-pair">
          <Button onClick={picker.openCamera}>Reprendre</Button>
          <Button variant="primary" onClick={() => validate(photo)}>
            Valider
            <ArrowRight size={20} />
          </Button>
        </footer>
      ) : (
        <footer className="m-pair m-run__camera">
          <Pill onClick={() => goTo(position + 1)}>Passer</Pill>
          <button
            type="button"
            className="m-run__shutter"
            aria-label="Prendre la photo"
            onClick={picker.openCamera}
          />
          <Pill aria-label="Choisir dans la galerie" onClick={picker.openGallery}>
            <Images size={22} />
          </Pill>
        </footer>
      )}
      {picker.inputs}
    </>
  );
}

function PhotoPreview({ file }: { file: File }) {
  const [url, setUrl] = useState<string>();
  useEffect(() => {
    const address = URL.createObjectURL(file);
    setUrl(address);
    return () => URL.revokeObjectURL(address);
  }, [file]);
  return <img src={url} alt="Prise de vue à valider" />;
}

function RunSummary({ side, photoIds, shotCount }: { side: Side; photoIds: number[]; shotCount: number }) {
  const taken = useLink().photos.filter(({ id }) => photoIds.includes(id));
  const received = taken.filter(({ status }) => status === "sent").length;
  const failed = taken.filter(({ status }) => status === "failed").length;
  return (
    <div className="m-run__end">
      <Check size={84} strokeWidth={2.2} />
      <h2>{SIDE_LABELS[side]} terminé</h2>
      <p className="m-soft">
        {countLabel(photoIds.length, "photo")} sur {shotCount} · {countLabel(received, "reçue")} par le poste
      </p>
      {failed > 0 && <b>{failed} en échec : réessayez depuis l'onglet Photos.</b>}
    </div>
  );
}
