import { render } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { BLANK_REFRACTION } from "@/domain/lens";
import { FittingDialogs } from "./FittingDialogs";

const entered = vi.hoisted(() => vi.fn());
vi.mock("./free-entry/FreeEntryDialog", () => ({ FreeEntryDialog: entered }));
vi.mock("@/features/account", () => ({ useAuth: () => ({ isStaff: false, authStatus: {} }) }));
const session = vi.hoisted(() => ({ current: {} as Record<string, unknown> }));
vi.mock("@/features/session", () => ({ useWearerSession: () => session.current }));

const LEO = { id: "w1", lastName: "Martin", firstName: "Léo" };
const shown = {
  fileId: "f1",
  eyes: [
    { side: "OD", addition: 0 },
    { side: "OG", addition: 1.5 },
  ],
  notes: [],
};
const calculation = {
  od: { ...BLANK_REFRACTION, addition: "2" },
  og: BLANK_REFRACTION,
  kerato: {},
  selectedTopos: [],
};

// The default material of a free entry (a presbyope's NERIO DS is made in another) followed the file shown,
// whether it was of this calculation or of another wearer still on screen while this one opened.
test.each([
  ["the additions typed in the calculation it stands for", LEO, calculation, { OD: true, OG: false }],
  ["the additions of the wearer's file shown", LEO, undefined, { OD: false, OG: true }],
  ["nothing of a file shown of another wearer", { ...LEO, id: "w2" }, undefined, { OD: false, OG: false }],
])("a free entry's eyes are presbyopic by %s", (_, wearer, fromCalc, presbyopic) => {
  session.current = {
    selectedWearer: { wearer: LEO, files: [] },
    selectedFile: shown,
    manualLens: { wearer, editId: null, initial: {}, fromCalc },
  };
  entered.mockReturnValue(null);
  render(<FittingDialogs />);
  expect(entered.mock.lastCall?.[0].wearer.presbyopic).toEqual(presbyopic);
});
