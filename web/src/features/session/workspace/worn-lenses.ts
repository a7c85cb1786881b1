import { clear_current_lens, set_current_lens } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import type { Side } from "@/domain/side";
import type { EyeRecord } from "@/domain/visits";
import type { WornLenses } from "@/domain/wearers/wearer";
import type { Workspace } from "./workspace";

export const wornLensesOf = ({ wearer, state }: Workspace): WornLenses =>
  state.currentLenses[wearer?.id ?? ""] ?? {};

/** Marks this eye's lens of the open file as the one worn, or takes the mark off when it is `worn` already. */
export async function toggleWorn(workspace: Workspace, { lens }: EyeRecord, side: Side, worn: boolean) {
  const { wearer, state } = workspace;
  const fileId = state.selectedFile?.fileId;
  if (!wearer || !fileId || !lens) return;
  await workspace.attempt("Lentille portée non enregistrée", async () => {
    await succeeded(
      worn ? clear_current_lens(wearer.id, side) : set_current_lens(wearer.id, side, fileId, lens),
    );
    await workspace.around.loadCurrentLenses();
  });
}
