import { Download, X } from "lucide-react";
import { Button, IconButton } from "@/ui/Button";
import { ProgressBar } from "@/ui/Progress";
import styles from "./UpdateBanner.module.css";
import { useUpdate } from "./useUpdate";

export function UpdateBanner() {
  const { update, phase, progress, install, retry, dismiss } = useUpdate();
  if (!update) return null;

  const choice = (action: string, act: () => void, refusal: string) => (
    <>
      <Button variant="onBrand" size="sm" onClick={act}>
        {action}
      </Button>
      <IconButton variant="onBrand" size="sm" icon={X} label={refusal} onClick={dismiss} />
    </>
  );

  return (
    <div className={styles.banner} role="status" aria-live="polite" aria-label="Mise à jour">
      <Download />
      {phase === "idle" && (
        <>
          <span>
            Nouvelle version <b>{update.version}</b> disponible
          </span>
          {choice("Installer", install, "Plus tard")}
        </>
      )}
      {phase === "downloading" && (
        <>
          <span>Téléchargement… {progress} %</span>
          <ProgressBar className={styles.bar} label="Téléchargement" percent={progress} />
        </>
      )}
      {phase === "ready" && <span>Installation, l'application va redémarrer…</span>}
      {phase === "error" && (
        <>
          <span>La mise à jour a échoué. Réessayez plus tard.</span>
          {choice("Réessayer", retry, "Fermer")}
        </>
      )}
    </div>
  );
}
