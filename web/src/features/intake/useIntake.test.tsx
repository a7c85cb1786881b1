import { act, renderHook } from "@testing-library/react";
import { beforeAll, expect, test, vi } from "vitest";
import { groupPatients } from "@/domain/topography";
import { scannedGroup } from "@/domain/topography/test-exams";
import { intakeRulesReady } from "./rules-ready";
import { IntakeProvider, useIntake } from "./useIntake";

const opened = vi.hoisted(() => ({ calculation: vi.fn(), draft: vi.fn(), toasts: [] as string[] }));
const cache = vi.hoisted(() => ({ bearers: [] as object[] }));

vi.mock("./useNewCalculation", () => ({
  useNewCalculation: () => ({ openNewCalcModal: opened.calculation, startCalculation: vi.fn() }),
}));
vi.mock("./useNewWearer", () => ({ useNewWearer: () => ({ setCreateModal: opened.draft }) }));
vi.mock("./useCalculationSending", () => ({ useCalculationSending: () => ({}) }));
vi.mock("@/features/account", () => ({ useAuth: () => ({ authStatus: { tavrelisStaff: false } }) }));
vi.mock("@/features/import", () => ({
  bearersOf: async () => cache.bearers,
  findWearerOf: async () => (cache.bearers.length === 1 ? cache.bearers[0] : null),
}));
vi.mock("@/ui/Toasts", () => ({
  useNotify: () => (kind: string, title: string) => opened.toasts.push(`${kind}: ${title}`),
}));

beforeAll(() => intakeRulesReady());

const anne = (id: string, birthDate: string | null) => ({
  id,
  lastName: "Le Goff",
  firstName: "Anne",
  birthDate,
});

// An exam of Anne Le Goff without a birth date, while the cache holds that many wearers of her name.
test.each<[string, string, object[]]>([
  ["none", "a new wearer", []],
  ["one", "the calculation of w1", [anne("w1", "1980-03-04")]],
  [
    "two, born on other days,",
    "info: 2 porteurs à ce nom",
    [anne("w1", "1980-03-04"), anne("w2", "1975-11-20")],
  ],
])("the import of a patient whose name %s of the wearers bear leads to %s", async (_, expected, bearers) => {
  Object.assign(cache, { bearers });
  Object.assign(opened, { toasts: [] });
  opened.calculation.mockClear();
  opened.draft.mockClear();
  const [patient] = groupPatients([scannedGroup("a", "LE GOFF Anne", { topographer: "atlas" })], {
    stateOf: () => ({ status: "pending" }),
  });
  const { result } = renderHook(useIntake, { wrapper: IntakeProvider });
  await act(() => result.current.importPicks(patient, []));
  const led = [
    ...opened.calculation.mock.calls.map(([wearer]) => `the calculation of ${wearer.id}`),
    ...opened.draft.mock.calls.map(() => "a new wearer"),
    ...opened.toasts,
  ];
  expect(led).toEqual([expected]);
});
