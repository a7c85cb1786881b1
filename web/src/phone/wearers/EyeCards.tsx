import { ArrowRight, CircleDashed } from "lucide-react";
import { useMemo } from "react";
import { viewRadiusFor } from "@/domain/fluorescein";
import { displayed_parameters, family_badge, material_label, model_label } from "@/domain/lens";
import { acuityOf, type EyeRecord, type FittedLens } from "@/domain/visits";
import { useTopographies } from "../data/useTopographies";
import { EyeTag, Params, Spinner, tinted } from "../kit/pieces";
import { useViewport } from "../kit/useViewport";
import { usePhone } from "../navigation";
import { hvidOf, lensOf, refusedKeratometry } from "../studio/eye-model";
import { FluoMiniature } from "../studio/FluoMiniature";
import { useTopographyRead } from "../studio/read-topographies";
import { TopographyThumb } from "../topography/TopographyThumb";
import { keratometryText } from "./texts";

const cardWidth = (viewportWidth: number) => Math.floor((Math.min(viewportWidth, 520) - 44) / 2);

/** The side of a topography's map in its card, in CSS pixels, on a screen this wide. */
export const topographyThumbSize = (viewportWidth: number): number => cardWidth(viewportWidth) - 28;

/** A lens's model, after a dot of its family's colour. */
export const LensName = ({ lens }: { lens: FittedLens }) => (
  <span className="m-lens-name" style={tinted(family_badge(lens.model, lens.type).color)}>
    {model_label(lens.model)}
  </span>
);

interface CardProps {
  eye: EyeRecord;
  onOpen: () => void;
}

/** What the lens card of an eye shows of its simulation, on a screen this wide; null without one. */
export function lensCardMiniature(eye: EyeRecord, viewportWidth: number) {
  const lens = lensOf(eye);
  if (!lens || refusedKeratometry(eye)) return null;
  const { diameter } = lens.p;
  const size = cardWidth(viewportWidth) - 24;
  return { lens, eye, size, viewRadius: Math.min(viewRadiusFor(diameter, hvidOf(eye)), diameter / 2 + 1.4) };
}

export function LensCard({ eye, onOpen }: CardProps) {
  const width = useViewport().width;
  const size = cardWidth(width) - 24;
  const miniature = useMemo(() => lensCardMiniature(eye, width), [eye, width]);
  const { side, lens } = eye;
  if (!lens?.model) {
    return (
      <div className="m-card m-eye-card">
        <span className="m-eye-card__head">
          <EyeTag side={side} />
        </span>
        <p className="m-eye-card__absent">Pas de lentille sur ce dossier</p>
      </div>
    );
  }

  const acuity = acuityOf(eye.distantVision);
  return (
    <button type="button" className="m-card m-eye-card" onClick={onOpen}>
      <span className="m-eye-card__head">
        <EyeTag side={side} />
        <LensName lens={lens} />
      </span>
      {miniature ? (
        <FluoMiniature {...miniature} />
      ) : (
        <span className="m-eye-card__absent" style={{ height: size }}>
          Pas de simulation
        </span>
      )}
      <Params chips={displayed_parameters(lens.parameters).slice(0, 4)} />
      <span className="m-eye-card__foot">
        {acuity ? (
          <span>
            AV <b>{acuity}</b>
          </span>
        ) : (
          <span className="m-eye-card__material">{lens.material && material_label(lens.material)}</span>
        )}
        <b>
          Fluo <ArrowRight size={14} />
        </b>
      </span>
    </button>
  );
}

export function TopographyCard({
  fileId,
  eye,
  comparable,
  onOpen,
}: CardProps & { fileId: string; comparable: boolean }) {
  const size = topographyThumbSize(useViewport().width);
  const [points] = useTopographies(usePhone().source, [fileId], eye.side);
  useTopographyRead(fileId, eye.side, points);
  return (
    <button type="button" className="m-card m-eye-card" disabled={!points} onClick={onOpen}>
      <span className="m-eye-card__head">
        <EyeTag side={eye.side} />
        {comparable && <span className="m-badge">Différentielle</span>}
      </span>
      {points ? (
        <TopographyThumb points={points} side={eye.side} size={size} />
      ) : (
        <span className="m-eye-card__absent" style={{ height: size }}>
          {points === null ? (
            <>
              <CircleDashed size={32} />
              Pas de topo
            </>
          ) : (
            <Spinner />
          )}
        </span>
      )}
      <span className="m-note">{keratometryText(eye)}</span>
    </button>
  );
}
