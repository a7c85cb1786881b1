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

/** The three ways to follow lenses up, the renewal first. */
export const followupItems = (create: (kind: FollowupKind) => void): MenuItem[] =>
  (Object.keys(ITEMS) as FollowupKind[]).map((kind) => ({ ...ITEMS[kind], onSelect: () => create(kind) }));
