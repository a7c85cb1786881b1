import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, test, vi } from "vitest";
import { PARAM } from "@/domain/lens";
import type { EyeRecord, FileEyes, FileView, FittedLens } from "@/domain/visits";
import { vmxm } from "@/domain/visits/test-lenses";
import { LensParameters } from "./LensParameters";

const session = {
  canEditValues: true,
  isControlFile: false,
  optimData: {},
  lensCorrections: {},
  editEyeValue: vi.fn(),
  retouchLensParam: vi.fn(),
  selectedFile: null as FileView | null,
  loadEyesToTakeOver: vi.fn(),
};
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/account", () => ({ useAuth: () => ({ isStaff: false }) }));

afterEach(() => session.editEyeValue.mockClear());

const lens = (model: string, totalDiameter: number): FittedLens => ({
  model,
  type: "lens:type:rigid",
  parameters: [
    { name: PARAM.baseCurve, value: 8.4 },
    { name: PARAM.sphere, value: -2 },
    { name: PARAM.totalDiameter, value: totalDiameter },
  ],
});

// The catalogue makes VMX lenses in steps of 0.2 mm, the SOVRA S in 13.8, 14.3 and 14.8, the Vantor K by 0.2.
test.each<[string, number, string, number]>([
  ["lens:orthok:vmxm", 10.6, "{ArrowUp}", 10.8],
  ["lens:orthok:vmxm", 10.6, "{ArrowDown}", 10.4],
  ["lens:soft:sovra_s", 13.8, "{ArrowUp}", 14.3],
  ["lens:soft:sovra_s", 14.3, "{ArrowUp}", 14.8],
  ["lens:rigid:vantor_k", 10, "{ArrowUp}", 10.2],
  // NERIO DS is made in steps of 0.5 mm.
  ["lens:rigid:nerio_ds", 9.5, "{ArrowDown}", 9],
  // The DODEV in 13,8, 14,2 and 14,6.
  ["lens:soft:ilvo_t", 14.2, "{ArrowUp}", 14.6],
  ["lens:soft:ilvo_t", 14.6, "{ArrowUp}", 14.6],
])("the arrows take the OT of a %s lens from %d to the next made, with %s", async (model, from, key, to) => {
  render(<LensParameters eye={{ side: "OD" }} lens={lens(model, from)} />);
  screen.getByRole("button", { name: /^OT / }).focus();
  await userEvent.keyboard(`${key}{Enter}`);
  expect(session.editEyeValue.mock.calls).toEqual(
    from === to ? [] : [["OD", { kind: "param", name: PARAM.totalDiameter, value: to }]],
  );
});

// The DODEV's base curves are 7,7, 8,0 … 9,8: its catalogue's 0,3 counted from 3 gave 7,8 and 8,1, not made.
test.each([
  [8, "{ArrowUp}", 8.3],
  [8, "{ArrowDown}", 7.7],
])("the arrows take a DODEV's r0 from %d, with %s, to %d", async (from, key, to) => {
  const dodev = { ...lens("lens:soft:ilvo_t", 14.2), type: "lens:type:soft" };
  dodev.parameters = dodev.parameters.map((p) => (p.name === PARAM.baseCurve ? { ...p, value: from } : p));
  render(<LensParameters eye={{ side: "OD" }} lens={dodev} />);
  screen.getByRole("button", { name: /^r0 / }).focus();
  await userEvent.keyboard(`${key}{Enter}`);
  expect(session.editEyeValue.mock.calls).toEqual([
    ["OD", { kind: "param", name: PARAM.baseCurve, value: to }],
  ]);
});

// The order line writes a lens parameter to the hundredth: a third decimal would be kept here, then ordered
// rounded.
test.each<[string, string, number | null]>([
  ["r0", "8,425", null],
  ["Sph", "-2,125", null],
  ["r0", "8,43", 8.43],
])("%s typed %s on the lens card is refused with its reason, or taken", async (name, typed, taken) => {
  render(<LensParameters eye={{ side: "OG" }} lens={lens("lens:rigid:nerio_ds", 9.5)} />);
  await userEvent.click(screen.getByRole("button", { name: new RegExp(`^${name} `) }));
  await userEvent.keyboard(`{Control>}a{/Control}${typed}{Enter}`);
  if (taken === null) {
    expect(screen.getByRole("alert")).toHaveTextContent("2 décimales au plus");
    expect(screen.getByRole("textbox", { name })).toHaveValue(typed);
  }
  expect(session.editEyeValue.mock.calls).toEqual(
    taken === null ? [] : [["OG", { kind: "param", name: PARAM.baseCurve, value: taken }]],
  );
});

// Worn since the first file (Kf 7,80, −3,00), the lens has K 7,75 and M 3,50. A K 0,80 mm flatter takes about
// 5 D a millimetre off M: −0,50 on that eye, the flattest M made. The follow-up's −0,25, measured through the
// cornea moulded to 8,38, would give −0,75, not made.
test("a K typed on a platform ortho-K follow-up is checked on the untreated eye that the edit recomputes on", async () => {
  const worn = vmxm(7.75, 3.5, 7.8, 10.8);
  const refraction = { cylinder: -0.5, axis: 180 };
  const cornea = { kFlat: 7.8, kSteep: 7.7, keratometryAxis: 5, eccentricity: 0.5 };
  const moulded = { kFlat: 8.38, kSteep: 8.27, keratometryAxis: 5, eccentricity: -0.3 };
  const followUp: EyeRecord = { side: "OD", sphere: -0.25, ...refraction, ...moulded, lens: worn };
  const first: EyeRecord = { side: "OD", sphere: -3, ...refraction, ...cornea, hasTopography: true };
  const untreated: Partial<FileEyes> = {
    eyes: [{ ...followUp, ...cornea }],
    corneaFrom: { fileId: "fa", eyes: [first] },
  };
  session.selectedFile = { fileId: "fa1", eyes: [followUp], notes: [] };
  session.loadEyesToTakeOver.mockResolvedValue(untreated);
  try {
    render(<LensParameters eye={followUp} lens={worn} />);
    await userEvent.click(await screen.findByRole("button", { name: /^K / }));
    await userEvent.keyboard("{Control>}a{/Control}8,55{Enter}");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(session.editEyeValue.mock.calls).toEqual([
      ["OD", { kind: "param", name: PARAM.kParameter, value: 8.55 }],
    ]);
    expect(session.loadEyesToTakeOver).toHaveBeenCalledWith("fa1");
  } finally {
    session.selectedFile = null;
  }
});
