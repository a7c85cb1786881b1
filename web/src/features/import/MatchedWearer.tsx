import { UserCheck } from "lucide-react";
import { useLoad } from "@/core/useLoad";
import { joinPresent } from "@/domain/text";
import type { Patient } from "@/domain/topography";
import { useAuth } from "@/features/account";
import { Badge } from "@/ui/Badge";
import { findWearerOf } from "./find-wearer";

/** Says that the patient is a known wearer, when that is so: of the fitter signed in now. */
export function MatchedWearer({ patient }: { patient: Patient }) {
  const { signIns, signOuts } = useAuth();
  const { value: wearer } = useLoad(`${signIns} ${signOuts} ${patient.key}`, () => findWearerOf(patient));
  if (!wearer) return null;
  return (
    <Badge
      tone="info"
      icon={UserCheck}
      title={`Porteur : ${joinPresent([wearer.lastName, wearer.firstName], " ")}`}
    >
      Porteur connu
    </Badge>
  );
}
