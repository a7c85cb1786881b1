import { useCallback, useEffect, useRef, useState } from "react";
import { get_scan_paths, scan_folder } from "@/core/commands/scan";
import { log_to_journal } from "@/core/invoke";
import { mergeGroups, type ScannedGroup, type ScanResult } from "@/domain/topography";

export interface FolderScan {
  /** "running" once the watched folders are known. */
  status: "checking" | "running" | "error";
  scanPaths: readonly string[];
  scanning: boolean;
  /** What the last scan found in each folder, by its path. */
  folderResults: ReadonlyMap<string, ScanResult>;
  /** The exams of the last scan, of every topographer. */
  groups: readonly ScannedGroup[];
  /** Scans every watched folder and answers the exams found. Never rejects. */
  rescanAll(): Promise<ScannedGroup[]>;
}

type ScanState = Omit<FolderScan, "rescanAll">;

const BEFORE_FIRST_SCAN: ScanState = {
  status: "checking",
  scanPaths: [],
  scanning: false,
  folderResults: new Map(),
  groups: [],
};

const scanOrNothing = (path: string): Promise<ScanResult> =>
  scan_folder(path).catch(() => ({ success: false, groups: [], total_files: 0, scanned_path: path }));

async function scanFolders(paths: readonly string[]) {
  const start = performance.now();
  const results = await Promise.all(paths.map(scanOrNothing));
  const groups = mergeGroups(results);
  const milliseconds = Math.round(performance.now() - start);
  if (paths.length > 0)
    log_to_journal(
      "info",
      `Scan : ${paths.length} dossier(s), ${groups.length} examen(s), en ${milliseconds} ms`,
    );
  return { groups, folderResults: new Map(paths.map((path, at) => [path, results[at]])) };
}

/** Scans the watched folders at start and on demand. Of scans that overlap, only the newest sets the state. */
export function useFolderScan(): FolderScan {
  const [state, setState] = useState(BEFORE_FIRST_SCAN);
  const newest = useRef(0);

  const rescanAll = useCallback(async () => {
    const scan = ++newest.current;
    const update = (changes: Partial<ScanState>) => {
      if (scan === newest.current) setState((state) => ({ ...state, ...changes }));
    };
    const scanPaths = await get_scan_paths().catch(() => null);
    if (!scanPaths) {
      update({ status: "error", scanning: false });
      return [];
    }
    update({ status: "running", scanPaths, scanning: scanPaths.length > 0 });
    const found = await scanFolders(scanPaths);
    update({ ...found, scanning: false });
    return found.groups;
  }, []);

  useEffect(() => void rescanAll(), [rescanAll]);
  return { ...state, rescanAll };
}
