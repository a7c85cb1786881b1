import { useRef, useState } from "react";
import { create_wearer_and_import } from "@/core/commands/import";
import { errorText } from "@/core/invoke";
import type { CreationMode, CreationPlan, WearerCreationDraft } from "@/domain/intake";
import type { NamedPerson } from "@/domain/topography";
import type { Wearer } from "@/domain/wearers/wearer";
import { useOnSignOut } from "@/features/account";
import { useSources } from "@/features/import";
import { useWearerSession } from "@/features/session";
import { useWearerDirectory } from "@/features/wearers";
import { useNotify } from "@/ui/Toasts";
import { handleImportResult, reportCreationFailure } from "./import-result";
import type { Progress } from "./ProgressSteps";
import { intakeRules } from "./rules-ready";
import type { StartCalculation } from "./useNewCalculation";

const TITLES = {
  ok: "Porteur créé",
  partial: "Porteur créé, avec des réserves",
  fail: "Création du porteur impossible",
};

/** The core reports no progress: after this long, the second step is taken to have begun. */
const SECOND_STEP_MS = 1500;
/** How long the finished steps stay in view. */
const COMPLETION_MS = 1200;

/** The "Nouveau porteur" dialog. Its draft survives a creation that fails. */
export function useNewWearer(startCalculation: StartCalculation) {
  const notify = useNotify();
  const { rescanAll } = useSources();
  const { syncClients } = useWearerDirectory();
  const { openWearerDetails, openManualLens } = useWearerSession();
  const [createModal, setCreateModal] = useState<WearerCreationDraft | null>(null);
  const [createPhase, setCreatePhase] = useState<Progress | null>(null);
  // A creation answered after a sign-out leaves its wearer to the list: nothing of it opens for whoever is next.
  const signOuts = useRef(0);
  useOnSignOut(() => {
    signOuts.current += 1;
    setCreateModal(null);
  });

  const showStep = ({ steps, captions }: CreationPlan, current: number) =>
    setCreatePhase({ steps, current, caption: captions[current] ?? "Porteur créé !" });

  async function create(draft: WearerCreationDraft, plan: CreationPlan): Promise<Wearer | null> {
    showStep(plan, 0);
    const timer = setTimeout(() => plan.captions.length > 1 && showStep(plan, 1), SECOND_STEP_MS);
    try {
      const reply = await create_wearer_and_import(intakeRules().creationRequest(draft, plan));
      if (!handleImportResult(notify, reply, TITLES) || !reply.wearerId) return null;
      const identity = intakeRules().identityOf(draft);
      return { ...identity, id: reply.wearerId, birthDate: identity.birthDate || null };
    } catch (error) {
      reportCreationFailure(notify, error, TITLES.fail);
      return null;
    } finally {
      clearTimeout(timer);
    }
  }

  async function goOn(
    wearer: Wearer,
    draft: WearerCreationDraft,
    plan: CreationPlan,
    signedIn: () => boolean,
  ) {
    showStep(plan, plan.follows === "calc" ? 1 : plan.steps.length);
    if (plan.follows === "file" || plan.follows === "nothing")
      await new Promise((resolve) => setTimeout(resolve, COMPLETION_MS));
    if (!signedIn()) return;
    void openWearerDetails(wearer);
    if (plan.follows === "manual") openManualLens(wearer);
    if (plan.follows !== "calc") return;
    await startCalculation(wearer, draft).catch((error) =>
      notify(
        "error",
        "Topographie illisible",
        `${errorText(error)}\nLe porteur est créé : relancez « Nouveau calcul » depuis sa fiche.`,
      ),
    );
  }

  return {
    createModal,
    setCreateModal,
    /** Null unless a creation runs. */
    createPhase,
    creating: createPhase !== null,

    openNewWearer(defaults?: NamedPerson) {
      setCreateModal(intakeRules().blankWearerDraft(defaults));
      void rescanAll();
    },

    async handleCreateWearerAndImport(mode?: CreationMode) {
      const { hasNames, creationPlan } = intakeRules();
      if (!createModal || !hasNames(createModal) || createPhase) return;
      const plan = creationPlan(createModal, mode);
      const startedAt = signOuts.current;
      const signedIn = () => startedAt === signOuts.current;
      const wearer = await create(createModal, plan);
      if (wearer && signedIn()) {
        void syncClients({ silent: true });
        await goOn(wearer, createModal, plan, signedIn);
        setCreateModal(null);
      }
      setCreatePhase(null);
    },
  };
}
