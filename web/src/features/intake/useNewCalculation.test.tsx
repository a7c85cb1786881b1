import { act, renderHook } from "@testing-library/react";
import { beforeAll, expect, test, vi } from "vitest";
import { intakeRulesReady } from "./rules-ready";
import { useNewCalculation } from "./useNewCalculation";

// The first file measured Kf 7.80 (43.27 D); its ortho-K follow-up, on screen, a cornea moulded by −3 D.
const moulded = (radius: number) => 337.5 / (337.5 / radius - 3);
const eye = (kFlat: number) => ({ side: "OD", sphere: -3, kFlat, kSteep: kFlat - 0.1, eccentricity: 0.5 });
const wearer = { id: "w1", lastName: "Martin", firstName: "Anne", birthDate: null };
const session = {
  selectedWearer: { wearer },
  selectedFile: { fileId: "fa1", eyes: [eye(moulded(7.8))] },
  fileLabel: () => "Suivi 1",
  loadEyesToTakeOver: vi.fn(async () => ({ eyes: [eye(7.8)] })),
};

vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/account", () => ({ loadFitterPreferences: async () => ({}), useOnSignOut: () => {} }));
vi.mock("@/features/import", () => ({
  useImportState: () => ({ patients: [], importable: new Set(), readPatients: async () => [] }),
  useSources: () => ({ rescanAll: async () => [] }),
}));
vi.mock("@/ui/Toasts", () => ({ useNotify: () => vi.fn() }));

// The dialog that asks for one is drawn once they are there.
beforeAll(() => intakeRulesReady());

test("a new calculation on an ortho-K follow-up fills its forms with the untreated cornea", async () => {
  const { result } = renderHook(useNewCalculation);
  await act(() => result.current.openNewCalcModal());
  expect(session.loadEyesToTakeOver).toHaveBeenCalledWith("fa1");
  expect(result.current.newCalcModal).toMatchObject({
    source: { fileId: "fa1", label: "Suivi 1" },
    od: { sphere: "-3" },
    kerato: { OD: { kFlat: 7.8, eccentricity: 0.5 } },
  });
});
