import { act, renderHook } from "@testing-library/react";
import { beforeAll, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import type { JsonObject } from "@/domain/json";
import { PARAM } from "@/domain/lens";
import { MYOPIC_VMXM } from "@/domain/visits/test-lenses";
import { intakeRulesReady } from "./rules-ready";
import { useCalculationSending } from "./useCalculationSending";

const anne = { id: "w1", lastName: "Martin", firstName: "Anne", birthDate: null };
const paul = { id: "w2", lastName: "Roux", firstName: "Paul", birthDate: null };
const session = vi.hoisted(() => ({
  selectedWearer: null as { wearer: object } | null,
  selectedFile: { fileId: "local_1", eyes: [] },
  flushSaves: async () => {},
  rewriteLocalFile: async () => {},
  openWearerDetails: () => {},
}));
const toasts = vi.hoisted(() => [] as string[]);
const questions = vi.hoisted(() => [] as string[]);

vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/account", () => ({
  authorName: () => "Léa Bernard",
  loadFitterPreferences: async () => ({}),
  useAuth: () => ({ authStatus: { role: "" }, isStaff: false }),
}));
vi.mock("@/features/import", () => ({
  useImportState: () => ({ recordResult: () => {} }),
  useSources: () => ({ rescanAll: async () => [] }),
}));
vi.mock("@/ui/Confirm", () => ({
  useAsk:
    () =>
    async ({ title }: { title: string }) =>
      questions.push(title) > 0,
}));
vi.mock("@/ui/Toasts", () => ({
  useNotify: () => (kind: string, title: string, detail?: string) =>
    toasts.push(`${kind}: ${title} | ${detail}`),
}));

beforeAll(() => intakeRulesReady());

const LOST =
  "Orvane n'a pas répondu : le dossier a peut-être été créé. Rouvrez le porteur pour voir ses dossiers avant de réessayer.";

const EYE = { side: "OD", kFlat: 7.8, kSteep: 7.7, eccentricity: 0.5, sphere: -3 };
const LENS = {
  ...MYOPIC_VMXM,
  parameters: [...MYOPIC_VMXM.parameters, { name: PARAM.favor_myopia_control, value: 0 }],
  material: "orthok_material:contamac_opt_100",
  color: "orthok_material:color:contamac_opt_100:blue",
};

// The fitter goes on to another wearer while the calculation is read, or while its file is created. Read
// once they have, a calculation still to send asks nothing over the other wearer's page, and is not sent.
test.each([
  [
    "already sent",
    "get_local_file",
    { sentToOrvane: { fileId: "f1", at: "2024-05-10" } },
    ["info: Déjà envoyé"],
    [],
  ],
  [
    "sent now",
    "new_file_and_import",
    {},
    ["success: Calcul créé sur Orvane"],
    ["Créer ce calcul sur Orvane ?"],
  ],
  ["read once left", "get_local_file", {}, [], []],
])(
  "a stored calculation %s once another wearer is open says whose it was, and asks nothing over their page",
  async (_case, held, member, toasted, asked) => {
    const document = { eyes: [{ ...EYE, lens: LENS }], ...member };
    const answers: Record<string, () => unknown> = {
      get_local_file: () => ({ success: true, file: { id: "local_1", kind: "calcul", data: document } }),
      new_file_and_import: () => ({ success: true, fileId: "f9", created: { file: true }, warnings: [] }),
      add_note: () => ({ success: true, id: 1, sent: true }),
    };
    const waiting: { release?: () => void } = {};
    const handlers = Object.fromEntries(
      Object.entries(answers).map(([command, answer]) => [
        command,
        (_args: JsonObject) =>
          command === held ? new Promise((resolve) => (waiting.release = () => resolve(answer()))) : answer(),
      ]),
    );
    const core = installFakeCore(handlers);
    session.selectedWearer = { wearer: anne };
    toasts.length = 0;
    questions.length = 0;
    const { result } = renderHook(useCalculationSending);
    const sending = result.current.sendStoredCalcToOrvane();
    await vi.waitFor(() => expect(waiting.release).toBeDefined());
    session.selectedWearer = { wearer: paul };
    waiting.release?.();
    await act(() => sending);
    expect(toasts).toEqual(
      toasted.map((toast) => expect.stringMatching(new RegExp(`^${toast} \\| Porteur : Martin Anne(\n|$)`))),
    );
    expect(questions).toEqual(asked);
    expect(core.argsOf("new_file_and_import")).toHaveLength(asked.length);
  },
);

// "Envoi impossible" stood over "le dossier a peut-être été créé", and the fitter sent the calculation again.
test.each([
  ["may have been made", LOST, "error: Création non confirmée par Orvane"],
  ["refused", "Erreur creation dossier (500)", "error: Envoi impossible"],
])("a stored calculation whose file %s is titled so", async (_case, reason, toast) => {
  installFakeCore({
    get_local_file: () => ({
      success: true,
      file: { id: "local_1", kind: "calcul", data: { eyes: [{ ...EYE, lens: LENS }] } },
    }),
    new_file_and_import: () => {
      throw reason;
    },
  });
  session.selectedWearer = { wearer: anne };
  toasts.length = 0;
  const { result } = renderHook(useCalculationSending);
  await act(() => result.current.sendStoredCalcToOrvane());
  expect(toasts).toEqual([`${toast} | ${reason}`]);
});
