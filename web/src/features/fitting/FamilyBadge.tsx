import { family_badge } from "@/domain/lens";
import { Badge } from "@/ui/Badge";

/** What a lens is for, in the colour that marks it everywhere. */
export function FamilyBadge({ model, type }: { model?: string | null; type?: string | null }) {
  const { label, color } = family_badge(model, type);
  return <Badge style={{ background: color, color: "var(--on-brand)" }}>{label}</Badge>;
}
