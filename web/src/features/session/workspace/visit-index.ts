import {
  buildVisitTree,
  familyOf,
  fileLabels,
  flattenVisits,
  noteTargetOf,
  topoSourceFor,
  visitDateTexts,
  type WearerFiles,
} from "@/domain/visits";

/** All that follows from a wearer's lists of files. Built once for each change of them. */
export function indexVisits(wearerFiles: WearerFiles) {
  const families = buildVisitTree(wearerFiles);
  const visits = flattenVisits(families);
  const labels = fileLabels(wearerFiles);
  return {
    wearerFiles,
    families,
    /** In the order of "previous" and "next". */
    visits,
    visitDates: visitDateTexts(visits),
    fileLabel: (id: string | null | undefined): string | null => labels.get(id ?? "") ?? null,
    followupLabels: Object.fromEntries(
      wearerFiles.localFiles.map(({ id }) => [id, labels.get(id) ?? "Suivi"]),
    ),
    /** The first file of the family that holds this one. */
    dossierOfFile: (id: string): string => familyOf(families, id)?.root.id ?? id,
    topoSourceFor: (id: string, source?: string | null) => topoSourceFor(wearerFiles, id, source),
    noteTargetOf: (id: string) => noteTargetOf(wearerFiles, id),
  };
}

export type VisitIndex = ReturnType<typeof indexVisits>;
