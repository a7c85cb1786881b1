import type { ReactNode } from "react";
import { hasToolChanges, optimisationLabel } from "@/domain/follow-up";
import { model_label } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { useWearerSession } from "@/features/session";
import type { Tone } from "@/ui/Badge";
import { Button, type ButtonProps } from "@/ui/Button";
import { Notice } from "@/ui/Notice";
import styles from "./EyeCard.module.css";

const Action = (props: ButtonProps) => <Button variant="text" size="sm" {...props} />;

function Change({ tone, text, children }: { tone: Tone; text: string; children: ReactNode }) {
  return (
    <Notice tone={tone} className={styles.notice}>
      <p>{text}</p>
      <div className={styles.line}>{children}</div>
    </Notice>
  );
}

/** In a control: what was done to the lens that it took over, and how to undo it. */
export function ControlledLens({ side, onCorrect }: { side: Side; onCorrect?: () => void }) {
  const session = useWearerSession();
  const correction = session.lensCorrections[side];
  const optimisation = session.optimData[side];
  if (!session.isControlFile) return null;
  return (
    <>
      {correction ? (
        <Change tone="info" text={`Lentille contrôlée corrigée : ${correction.reason}`}>
          {onCorrect && <Action onClick={onCorrect}>Modifier</Action>}
          <Action
            title="Remettre la lentille reprise du dossier d'avant"
            onClick={() => session.cancelLensCorrection(side)}
          >
            Annuler la correction
          </Action>
        </Change>
      ) : (
        onCorrect && (
          <Action
            className={styles.link}
            title="La lentille reprise n'est pas celle que le porteur a sur l'œil : taper ses valeurs, avec la raison"
            onClick={onCorrect}
          >
            Ce n'est pas la lentille portée ? Corriger
          </Action>
        )
      )}
      {optimisation && (
        <Change tone="success" text={optimisationLabel(optimisation)}>
          {Boolean(optimisation.manual?.length) && hasToolChanges(optimisation.tools) && (
            <Action
              title="Garder l'optimisation, sans les valeurs retouchées à la main"
              onClick={() => session.clearRetouches(side)}
            >
              Retirer les retouches
            </Action>
          )}
          <Action
            title={`Remettre ${model_label(optimisation.before.model)} tel que contrôlé`}
            onClick={() => session.revertOptimisation(side)}
          >
            Revenir à la lentille d'avant
          </Action>
        </Change>
      )}
    </>
  );
}
