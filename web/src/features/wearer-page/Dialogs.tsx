import type { Wearer } from "@/domain/wearers/wearer";
import { ControlVisit, useFreshControl } from "@/features/controls";
import { WearerNotes } from "@/features/notes";
import { OrderDialog } from "@/features/orders";
import { WearerPhotodocumentation } from "@/features/photos";
import { OpenFileReport } from "@/features/report";
import { useWearerSession, VisitDialog } from "@/features/session";
import { ShareDialog } from "@/features/support";
import { OpenWearerCard } from "@/features/wearer-card";
import { Differential } from "./Differential";
import { usePageDialogs } from "./page-dialogs";

/** Every dialog and drawer of the open wearer. */
export function Dialogs({ wearer }: { wearer: Wearer }) {
  const { dialog, open, close } = usePageDialogs();
  const { controlAsk, selectedFile, isControlFile, fileLabel } = useWearerSession();
  useFreshControl(() => open("control"));
  return (
    <>
      {dialog === "control" && isControlFile && <ControlVisit key={selectedFile?.fileId} onClose={close} />}
      {dialog === "photodoc" && <WearerPhotodocumentation onClose={close} />}
      {dialog === "differential" && <Differential wearer={wearer} onClose={close} />}
      {dialog === "order" && selectedFile && (
        <OrderDialog
          wearer={wearer}
          file={selectedFile}
          fileLabel={fileLabel(selectedFile.fileId)}
          onClose={close}
        />
      )}
      {dialog === "report" && <OpenFileReport onClose={close} />}
      {dialog === "share" && <ShareDialog wearer={wearer} onClose={close} />}
      {controlAsk && <VisitDialog request={controlAsk} wearer={wearer} onAnswer={controlAsk.answer} />}
      <WearerNotes />
      <OpenWearerCard />
    </>
  );
}
