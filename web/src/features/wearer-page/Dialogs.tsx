import type { Wearer } from "@/domain/wearers/wearer";
import { WearerNotes } from "@/features/notes";
import { WearerPhotodocumentation } from "@/features/photos";
import { useWearerSession, VisitDialog } from "@/features/session";
import { OpenWearerCard } from "@/features/wearer-card";
import { Differential } from "./Differential";
import { usePageDialogs } from "./page-dialogs";

/** Every dialog and drawer of the open wearer. */
export function Dialogs({ wearer }: { wearer: Wearer }) {
  const { dialog, close } = usePageDialogs();
  const { controlAsk } = useWearerSession();
  return (
    <>
      {dialog === "photodoc" && <WearerPhotodocumentation onClose={close} />}
      {dialog === "differential" && <Differential wearer={wearer} onClose={close} />}
      {controlAsk && <VisitDialog request={controlAsk} wearer={wearer} onAnswer={controlAsk.answer} />}
      <WearerNotes />
      <OpenWearerCard />
    </>
  );
}
