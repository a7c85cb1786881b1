import { get_scan_paths, set_scan_paths } from "@/core/commands/scan";
import { errorText } from "@/core/invoke";
import { pickFolder } from "@/core/shell";
import { useAsk } from "@/ui/Confirm";
import { useNotify } from "@/ui/Toasts";
import { useSources } from "./sources";

/** Adds and removes watched folders, then scans again. */
export function useFolderEditing() {
  const { scanPaths, rescanAll } = useSources();
  const notify = useNotify();
  const ask = useAsk();

  async function save(paths: readonly string[]) {
    if (!(await set_scan_paths(paths))) throw "Il faut garder au moins un dossier accessible.";
    const kept = await get_scan_paths();
    const dropped = paths.filter((path) => !kept.includes(path));
    if (dropped.length > 0) notify("info", "Dossier introuvable retiré des sources", dropped.join("\n"));
    await rescanAll();
  }

  async function add() {
    const path = await pickFolder("Choisir un dossier à surveiller");
    if (path === null) return;
    if (scanPaths.includes(path)) notify("info", "Ce dossier est déjà surveillé", path);
    else await save([...scanPaths, path]);
  }

  async function remove(path: string) {
    const confirmed = await ask({
      title: "Ne plus surveiller ce dossier ?",
      message: `Les examens de « ${path} » ne seront plus proposés. Aucun fichier n'est supprimé.`,
      confirmLabel: "Retirer",
    });
    if (confirmed) await save(scanPaths.filter((other) => other !== path));
  }

  const report = (title: string) => (error: unknown) => notify("error", title, errorText(error));
  return {
    addFolder: () => add().catch(report("Dossier non ajouté")),
    removeFolder: (path: string) => remove(path).catch(report("Dossier non retiré")),
  };
}
