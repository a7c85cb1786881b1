import { ClipboardCheck, RefreshCw, ScanEye } from "lucide-react";
import { type FollowupKind, RENEWAL_CONTROL_MOTIF } from "@/features/session";
import type { MenuItem } from "@/ui/Menu";

const ITEMS: Record<FollowupKind, Omit<MenuItem, "onSelect">> = {
  renewal: { label: "Renouvellement", hint: "Mêmes lentilles, paramètres inchangés", icon: RefreshCw },
  "renewal-control": {
    label: RENEWAL_CONTROL_MOTIF,
    hint: "Lentille contrôlée et réajustable avant d'être renouvelée",
    icon: ClipboardCheck,
  },
  control: {
    label: "Contrôle / Optimisation",
    hint: "Questionnaire et examen dans une fenêtre, lentille optimisée si besoin",
    icon: ScanEye,
  },
};

/** While the list of files is read again. */
export const LIST_PENDING = "La liste des dossiers se met à jour…";

/** While a follow-up is being created: another waits for it. */
export const FOLLOWUP_PENDING = "Un suivi est en cours de création…";

/** The three ways to follow lenses up, the renewal first; `waiting` while the latest file is not known yet. */
export const followupItems = (create: (kind: FollowupKind) => void, waiting = false): MenuItem[] =>
  (Object.keys(ITEMS) as FollowupKind[]).map((kind) => ({
    ...ITEMS[kind],
    ...(waiting && { disabled: true, hint: LIST_PENDING }),
    onSelect: () => create(kind),
  }));
