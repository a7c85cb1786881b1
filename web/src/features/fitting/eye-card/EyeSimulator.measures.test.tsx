import { act, render } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import type { EyeRecord, FileEyes } from "@/domain/visits";
import { MYOPIC_VMXM } from "@/domain/visits/test-lenses";
import { EyeSimulator } from "./EyeSimulator";

const session = vi.hoisted(() => ({
  loadEyesToTakeOver: (_id: string): Promise<unknown> => new Promise(() => {}),
  topoPoints: {},
}));
const given = vi.hoisted(() => ({ measures: null as EyeRecord | null }));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/simulator", () => ({
  FluoSimulator: ({ measures }: { measures: EyeRecord }) => {
    given.measures = measures;
    return null;
  },
}));

// The follow-up's −0,25 was measured through a cornea moulded by −3 D out of its Kf 7,80.
const CORNEA = { kFlat: 7.8, kSteep: 7.7, keratometryAxis: 5, eccentricity: 0.5 };
const FIRST = { side: "OD", sphere: -3, cylinder: -0.5, axis: 180, ...CORNEA } as EyeRecord;
const FOLLOW_UP = { side: "OD", sphere: -0.25, kFlat: 8.38, kSteep: 8.27, lens: MYOPIC_VMXM } as EyeRecord;

test("an ortho-K eye's lens is changed in the simulator for the refraction before the treatment", async () => {
  let answer = (_eyes: Partial<FileEyes>) => {};
  session.loadEyesToTakeOver = () => new Promise((resolve) => (answer = resolve));
  render(
    <EyeSimulator
      eye={FOLLOW_UP}
      file={{ fileId: "fa1", eyes: [FOLLOW_UP], notes: [] }}
      onClose={() => {}}
    />,
  );
  await act(async () =>
    answer({ eyes: [{ ...FOLLOW_UP, ...CORNEA }], corneaFrom: { fileId: "fa", eyes: [FIRST] } }),
  );
  // The optimisation works M out from this sphere: −0,25 would give a lens for almost nothing.
  expect(given.measures).toMatchObject({ sphere: -3, cylinder: -0.5, axis: 180 });
});
