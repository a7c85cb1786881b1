import { LifeBuoy } from "lucide-react";
import { useStateFor } from "@/core/useStateFor";
import { isSubmitted, shareBadge } from "@/domain/support";
import { useWearerSession } from "@/features/session";
import { Button } from "@/ui/Button";
import { ShareThread } from "./ShareThread";
import { useShares } from "./useShares";

/**
 * Leads from the open file to its exchange with the support, when it has one. The exchange belongs to the file
 * it was opened on and its follow-ups: once another file is shown it closes, and stays closed on coming back.
 */
export function FileShareButton() {
  const { selectedFile, dossierOfFile } = useWearerSession();
  const rootId = selectedFile && dossierOfFile(selectedFile.fileId);
  const [open, setOpen] = useStateFor<true>(rootId ?? "");
  const share = useShares().items.find((each) => isSubmitted(each) && each.origin?.fileId === rootId);
  if (!share) return null;
  return (
    <>
      <Button
        icon={LifeBuoy}
        variant={share.unread ? "primary" : "secondary"}
        title={`Dossier partagé ${share.reference} : voir l'échange avec l'assistance`}
        onClick={() => setOpen(true)}
      >
        {share.unread ? "Nouvelle réponse" : `Assistance · ${shareBadge(share).label}`}
      </Button>
      {open && <ShareThread key={share.id} share={share} onClose={() => setOpen(null)} />}
    </>
  );
}
