import { type ReactNode, useCallback, useEffect, useMemo, useState } from "react";
import { requiredContext } from "@/core/context";
import {
  groupPatients,
  mayBelongTo,
  type NamedPerson,
  type Patient,
  passesFilter,
  type ScannedGroup,
} from "@/domain/topography";
import { useOnSignOut } from "@/features/account";
import { useSources } from "./sources";
import { type Previews, usePreviews } from "./usePreviews";

export interface ImportResult {
  success: boolean;
  message: string;
}

/** The exams of the last scan that come from the selected topographers, and what became of them. */
export interface ImportState {
  groups: readonly ScannedGroup[];
  patients: readonly Patient[];
  previews: Previews;
  /** Ids of the complete exams. */
  available: ReadonlySet<string>;
  /** Ids of the complete exams that have not been imported yet. */
  importable: ReadonlySet<string>;
  /** Complete exams with no import result, successful or not. */
  pendingCount: number;
  /** By exam id. */
  uploadResults: ReadonlyMap<string, ImportResult>;
  recordResult(groups: readonly ScannedGroup[], result: ImportResult): void;
  /**
   * The patients of the groups that `rescanAll` has just answered, once the exams that may be the
   * wearer's are read: until then they have no date, and an older session would pass for the newest.
   */
  readPatients(scanned: readonly ScannedGroup[], wearer: NamedPerson): Promise<Patient[]>;
}

const idsOf = (groups: readonly ScannedGroup[]) => new Set(groups.map(({ id }) => id));

const [ImportContext, useImportState] = requiredContext<ImportState>("useImportState");

export { useImportState };

export function ImportProvider({ children }: { children: ReactNode }) {
  const { groups: scanned, selectedTopographers } = useSources();
  const offered = useCallback(
    (groups: readonly ScannedGroup[]) => groups.filter((group) => passesFilter(group, selectedTopographers)),
    [selectedTopographers],
  );
  const groups = useMemo(() => offered(scanned), [offered, scanned]);
  const { previews, cache } = usePreviews(groups);
  const patients = useMemo(() => groupPatients(groups, previews), [groups, previews]);
  const { uploadResults, recordResult, clearResults } = useImportResults(scanned);
  useOnSignOut(clearResults);

  const readPatients = useCallback(
    async (fresh: readonly ScannedGroup[], wearer: NamedPerson) => {
      const groups = offered(fresh);
      cache.track(groups);
      await cache.settle(groups.filter((group) => mayBelongTo(group, wearer)));
      return groupPatients(groups, cache);
    },
    [offered, cache],
  );

  const tally = useMemo(() => {
    const complete = groups.filter((group) => group.is_complete);
    return {
      available: idsOf(complete),
      importable: idsOf(complete.filter(({ id }) => !uploadResults.get(id)?.success)),
      pendingCount: complete.filter(({ id }) => !uploadResults.has(id)).length,
    };
  }, [groups, uploadResults]);

  const state = {
    groups,
    patients,
    previews,
    ...tally,
    uploadResults,
    recordResult,
    readPatients,
  };
  return <ImportContext value={state}>{children}</ImportContext>;
}

/** What an exam is, whatever its id: the id of an exam whose name another folder's exam bears may pass to it. */
const filesOf = ({ files }: ScannedGroup) => files.join("\n");

interface RecordedResult {
  result: ImportResult;
  files: string;
}

function useImportResults(scanned: readonly ScannedGroup[]) {
  const [recorded, setRecorded] = useState<ReadonlyMap<string, RecordedResult>>(new Map());

  // Instruments reuse file names, hence ids: neither the next export nor another folder's exam that takes the id
  // once the first is archived inherits its result.
  useEffect(() => {
    const files = new Map(scanned.map((group) => [group.id, filesOf(group)]));
    setRecorded((all) => new Map([...all].filter(([id, result]) => files.get(id) === result.files)));
  }, [scanned]);

  const uploadResults = useMemo(
    () => new Map([...recorded].map(([id, { result }]) => [id, result] as const)),
    [recorded],
  );
  const recordResult = useCallback((groups: readonly ScannedGroup[], result: ImportResult) => {
    setRecorded(
      (all) =>
        new Map([...all, ...groups.map((group) => [group.id, { result, files: filesOf(group) }] as const)]),
    );
  }, []);
  const clearResults = useCallback(() => setRecorded(new Map()), []);
  return { uploadResults, recordResult, clearResults };
}
