import { useEffect, useState } from "react";
import { check_update, download_update, install_update, type Update } from "@/core/commands/update";
import { listen } from "@/core/events";
import { restartProgram } from "@/core/shell";

const CHECK_DELAY_MS = 3000;

type Phase = "idle" | "downloading" | "ready" | "error";

function download(onPercent: (percent: number) => void): Promise<unknown> {
  let total = 0;
  let received = 0;
  const stopListening = listen("update-download", (step) => {
    if (step.event === "Started") total = step.contentLength ?? 0;
    if (step.event !== "Progress") return;
    received += step.chunkLength;
    if (total > 0) onPercent(Math.round((received / total) * 100));
  });
  return download_update().finally(stopListening);
}

/** Looks once for a newer version, shortly after the start, and installs it on demand. */
export function useUpdate() {
  const [update, setUpdate] = useState<Update | null>(null);
  const [phase, setPhase] = useState<Phase>("idle");
  const [progress, setProgress] = useState(0);

  useEffect(() => {
    const check = () =>
      check_update().then(setUpdate, (error) => console.error("Erreur vérification mise à jour:", error));
    const timer = setTimeout(check, CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  async function install() {
    setProgress(0);
    setPhase("downloading");
    try {
      await download(setProgress);
      setPhase("ready");
      await install_update();
      await restartProgram();
    } catch (error) {
      console.error("Erreur mise à jour:", error);
      setPhase("error");
    }
  }

  return { update, phase, progress, install, retry: () => setPhase("idle"), dismiss: () => setUpdate(null) };
}
