import { useState } from "react";
import { useLoad } from "@/core/useLoad";
import type { ShareScope } from "@/domain/support";
import type { VisitFamily } from "@/domain/visits";
import { useOrders } from "@/features/orders";
import { useWearerSession } from "@/features/session";
import { read_family, read_history } from "../package/read-consultations";

const NONE: ReadonlySet<string> = new Set();

/** The consultations of the file or of the wearer's whole history, each read once, and which are selected. */
export function useConsultations(wearerId: string, family: VisitFamily) {
  const { families, fittingDates, loadFileEyes, flushSaves } = useWearerSession();
  const orders = useOrders().orders.filter(({ wearer }) => wearer.id === wearerId);
  const [scope, setScope] = useState<ShareScope>("dossier");
  const [historyWanted, setHistoryWanted] = useState(false);
  const [historyProgress, setHistoryProgress] = useState("");
  const [leftOut, setLeftOut] = useState(NONE);

  const dossier = useLoad(family.root.id, async () => {
    await flushSaves(); // What was typed a moment ago is part of the file.
    return read_family(family, loadFileEyes, fittingDates[family.root.id]);
  });
  const history = useLoad(historyWanted ? wearerId : null, () =>
    read_history(families, loadFileEyes, fittingDates, orders, setHistoryProgress),
  );
  const listed = (scope === "history" ? history.value?.consultations : dossier.value) ?? [];

  return {
    scope,
    root: dossier.value?.[0],
    listed,
    selected: listed.filter(({ item }) => !leftOut.has(item.id)),
    /** All that has been read, whatever the scope. */
    known: history.value?.consultations ?? dossier.value ?? [],
    unreadable: scope === "history" ? (history.value?.unreadable ?? []) : [],
    familyCount: families.length,
    hasHistory: families.length + orders.length >= 2,
    error: dossier.error ?? history.error,
    /** What is being read. */
    reading: history.loading
      ? `Lecture de l'historique… ${historyProgress}`
      : dossier.loading && "Lecture du dossier…",

    switchScope(next: ShareScope) {
      setScope(next);
      setLeftOut(NONE);
      if (next === "history") setHistoryWanted(true);
    },
    select(id: string, selected: boolean) {
      setLeftOut(new Set(selected ? [...leftOut].filter((other) => other !== id) : [...leftOut, id]));
    },
  };
}

export type Consultations = ReturnType<typeof useConsultations>;
