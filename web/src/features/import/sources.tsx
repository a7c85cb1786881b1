import { type ReactNode, useEffect, useState } from "react";
import {
  get_topographer_preferences,
  set_topographer_preferences,
  type Topographer,
} from "@/core/commands/scan";
import { requiredContext } from "@/core/context";
import { errorText } from "@/core/invoke";
import { useNotify } from "@/ui/Toasts";
import { type FolderScan, useFolderScan } from "./useFolderScan";

/** Where exams come from: the watched folders, and the topographers whose exports are offered. */
export interface Sources extends FolderScan {
  allTopographers: readonly Topographer[];
  /** Ids. None means all. */
  selectedTopographers: readonly string[];
  /** Shows the selection at once, and takes it back if it cannot be saved. */
  saveTopographerPrefs(ids: readonly string[]): Promise<void>;
  toggleTopographer(id: string): Promise<void>;
}

const [SourcesContext, useSources] = requiredContext<Sources>("useSources");

export { useSources };

export function SourcesProvider({ children }: { children: ReactNode }) {
  const notify = useNotify();
  const scan = useFolderScan();
  const [allTopographers, setAll] = useState<readonly Topographer[]>([]);
  const [selectedTopographers, setSelected] = useState<readonly string[]>([]);

  useEffect(() => {
    get_topographer_preferences().then(
      ({ all, selected }) => {
        setAll(all);
        setSelected(selected);
      },
      (error) => console.error("Erreur chargement préférences topographes:", error),
    );
  }, []);

  async function saveTopographerPrefs(ids: readonly string[]) {
    setSelected(ids);
    try {
      await set_topographer_preferences(ids);
    } catch (error) {
      setSelected((shown) => (shown === ids ? selectedTopographers : shown));
      notify("error", "Préférence non enregistrée", errorText(error));
    }
  }

  const toggleTopographer = (id: string) =>
    saveTopographerPrefs(
      selectedTopographers.includes(id)
        ? selectedTopographers.filter((other) => other !== id)
        : [...selectedTopographers, id],
    );

  const sources = { ...scan, allTopographers, selectedTopographers, saveTopographerPrefs, toggleTopographer };
  return <SourcesContext value={sources}>{children}</SourcesContext>;
}
