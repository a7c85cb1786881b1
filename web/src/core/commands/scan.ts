import type { ScannedGroup, ScanResult, TopographyPreview } from "@/domain/topography";
import { invoke_command, type Outcome } from "../invoke";

export interface Topographer {
  id: string;
  name: string;
}

export const get_scan_paths = () => invoke_command<string[]>("get_scan_paths");

/** Keeps the paths that are folders. False when there is none: nothing has changed then. */
export const set_scan_paths = (paths: readonly string[]) =>
  invoke_command<boolean>("set_scan_paths", { paths });

export const scan_folder = (path: string) => invoke_command<ScanResult>("scan_folder", { path });

export const preview_topography = ({ topographer, files }: ScannedGroup, thumbnail: boolean) =>
  invoke_command<TopographyPreview>("preview_topography", { topographer, files, thumbnail });

export const reveal_topography = (file: string) => invoke_command<Outcome>("reveal_topography", { file });

export const get_topographer_preferences = () =>
  invoke_command<{ all: Topographer[]; selected: string[] }>("get_topographer_preferences");

export const set_topographer_preferences = (topographers: readonly string[]) =>
  invoke_command<Outcome<{ selected: string[] }>>("set_topographer_preferences", { topographers });
