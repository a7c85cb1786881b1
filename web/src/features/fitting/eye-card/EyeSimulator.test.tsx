import { act, render, screen } from "@testing-library/react";
import { beforeEach, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { type EyeRecord, type FileEyes, type FileView, UNLISTED_FILE } from "@/domain/visits";
import { MYOPIC_VMXM } from "@/domain/visits/test-lenses";
import { EyeSimulator } from "./EyeSimulator";

const session = vi.hoisted(() => ({
  loadEyesToTakeOver: (_id: string): Promise<unknown> => new Promise(() => {}),
  topoPoints: {},
}));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));

beforeEach(() => {
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
  installFakeCore({ get_topography_points: () => ({ success: false }) });
});

// Kf 7,80 before the treatment, about 8,38 mm once moulded by −3 D.
const MOULDED = { kFlat: 8.38, kSteep: 8.27, keratometryAxis: 5, eccentricity: -0.2 };
const UNTREATED = { side: "OD" as const, kFlat: 7.8, kSteep: 7.7, keratometryAxis: 5, eccentricity: 0.5 };
const ORTHO_K = MYOPIC_VMXM;
const RIGID = { type: "lens:type:rigid", model: "lens:rigid:nerio_vantor", parameters: [] };
const eyeWith = (lens: object) => ({ side: "OD", ...MOULDED, lens }) as EyeRecord;
const fileOf = (eye: EyeRecord): FileView => ({ fileId: "fa1", eyes: [eye], notes: [] });
const TODAY = /^⚠ Lentilles proposées sur la cornée mesurée aujourd'hui, moulée par l'ortho-K : /;

function open(eye: EyeRecord) {
  let settle: { resolve(eyes: unknown): void; reject(reason: unknown): void } | undefined;
  session.loadEyesToTakeOver = () => new Promise((resolve, reject) => (settle = { resolve, reject }));
  render(<EyeSimulator eye={eye} file={fileOf(eye)} onClose={() => {}} />);
  return settle as NonNullable<typeof settle>;
}

// biome-ignore format: a table
test.each<[string, lens: object, answer: "reject" | "resolve", eyes: Partial<FileEyes> | null, word: string | null]>([
  ["unlisted file of an ortho-K eye", ORTHO_K, "reject", null, UNLISTED_FILE],
  ["unread first file of an ortho-K eye", ORTHO_K, "resolve", null, "Le premier dossier de la série n'a pas pu être lu."],
  ["known untreated cornea", ORTHO_K, "resolve", { eyes: [UNTREATED as EyeRecord] }, null],
  ["unread file of a rigid lens, whose own cornea is the right one", RIGID, "resolve", null, null],
])("%s: the simulator waits for the untreated cornea, then says what it proposes on", async (_, lens, answer, eyes, word) => {
  const settle = open(eyeWith(lens));
  expect(screen.queryByRole("dialog")).toBeNull();
  await act(async () => (answer === "reject" ? settle.reject(UNLISTED_FILE) : settle.resolve(eyes)));
  expect(screen.getByRole("dialog")).toBeInTheDocument();
  const warning = screen.queryByText(TODAY);
  if (word) expect(warning).toHaveTextContent(word);
  else expect(warning).toBeNull();
});
