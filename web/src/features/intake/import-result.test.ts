import { expect, it, vi } from "vitest";
import type { ImportReply } from "@/core/commands/import";
import { handleImportResult } from "./import-result";

it.each<[ImportReply, boolean, unknown[]]>([
  [{ success: true, message: "cree" }, true, ["success", "ok", undefined]],
  [{ success: true, fileUrl: "/file/f1" }, true, ["success", "ok", "Le dossier est enregistré sur Orvane."]],
  [{ success: true, warnings: ["écart"] }, true, ["info", "partial", "écart"]],
  [
    {
      success: false,
      created: { file: true },
      topographies: [
        { eye: "right", success: true },
        { eye: "left", success: false },
      ],
      warnings: ["écart"],
    },
    true,
    ["info", "partial", "Topographie OG : échec\nécart"],
  ],
  [
    { success: false, created: { wearer: true }, error: "sans dossier" },
    true,
    ["info", "partial", "sans dossier"],
  ],
  [{ success: false }, false, ["error", "fail", "Erreur inconnue"]],
])("reports %j", (reply, done, toast) => {
  const notify = vi.fn();
  expect(handleImportResult(notify, reply, { ok: "ok", partial: "partial", fail: "fail" })).toBe(done);
  expect(notify.mock.calls).toEqual([toast]);
});
