import { act, renderHook } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { intakeRulesReady } from "./rules-ready";
import { useNewWearer } from "./useNewWearer";

const signedOut = vi.hoisted(() => ({ react: () => {} }));
const opened = vi.hoisted(() => ({ wearer: vi.fn(), manual: vi.fn() }));
const notify = vi.hoisted(() => vi.fn());

vi.mock("@/features/import", () => ({ useSources: () => ({ rescanAll: async () => {} }) }));
vi.mock("@/features/wearers", () => ({ useWearerDirectory: () => ({ syncClients: async () => {} }) }));
vi.mock("@/features/session", () => ({
  useWearerSession: () => ({ openWearerDetails: opened.wearer, openManualLens: opened.manual }),
}));
vi.mock("@/features/account", () => ({
  useOnSignOut: (react: () => void) => {
    signedOut.react = react;
  },
}));
vi.mock("@/ui/Toasts", () => ({ useNotify: () => notify }));

test.each([
  ["calculated", "before the platform answers", "calc"],
  ["opened", "while the finished steps are shown", undefined],
] as const)(
  "a wearer created for a fitter who signs out meanwhile is not %s (signed out %s)",
  async (_, when, mode) => {
    opened.wearer.mockClear();
    await intakeRulesReady();
    let answer: (reply: unknown) => void = () => {};
    installFakeCore({ create_wearer_and_import: () => new Promise((resolve) => (answer = resolve)) });
    const startCalculation = vi.fn(async () => {});
    const { result } = renderHook(() => useNewWearer(startCalculation));

    act(() => result.current.openNewWearer({ lastName: "Martin", firstName: "Léo" }));
    let creating: Promise<void> = Promise.resolve();
    act(() => {
      creating = result.current.handleCreateWearerAndImport(mode);
    });
    if (when === "before the platform answers") act(() => signedOut.react());
    await act(async () => answer({ success: true, wearerId: "w-martin" }));
    if (when === "while the finished steps are shown") {
      expect(result.current.createPhase?.caption).toBe("Porteur créé !");
      act(() => signedOut.react());
    }
    await act(() => creating);

    expect(opened.wearer).not.toHaveBeenCalled();
    expect(startCalculation).not.toHaveBeenCalled();
    expect(result.current.createModal).toBeNull();
    expect(result.current.creating).toBe(false);
  },
);

test("a wearer created while the fitter stays signed in opens and is calculated", async () => {
  opened.wearer.mockClear();
  await intakeRulesReady();
  installFakeCore({ create_wearer_and_import: () => ({ success: true, wearerId: "w-martin" }) });
  const startCalculation = vi.fn(async () => {});
  const { result } = renderHook(() => useNewWearer(startCalculation));

  act(() => result.current.openNewWearer({ lastName: "Martin", firstName: "Léo" }));
  await act(() => result.current.handleCreateWearerAndImport("calc"));

  expect(opened.wearer).toHaveBeenCalledWith(expect.objectContaining({ id: "w-martin", lastName: "Martin" }));
  expect(startCalculation).toHaveBeenCalledTimes(1);
});

// "Création du porteur impossible" stood over "le porteur a peut-être été créé", and the fitter created it again.
test.each([
  [
    "Orvane n'a pas répondu : le porteur a peut-être été créé. Cherchez-le dans la liste avant de réessayer.",
    "Création non confirmée par Orvane",
  ],
  ["Erreur creation porteur (500)", "Création du porteur impossible"],
])("a new wearer refused with « %s » is titled « %s »", async (reason, title) => {
  await intakeRulesReady();
  installFakeCore({
    create_wearer_and_import: () => {
      throw reason;
    },
  });
  notify.mockClear();
  const { result } = renderHook(() => useNewWearer(vi.fn(async () => {})));
  act(() => result.current.openNewWearer({ lastName: "Martin", firstName: "Léo" }));
  await act(() => result.current.handleCreateWearerAndImport(undefined));
  expect(notify).toHaveBeenCalledExactlyOnceWith("error", title, reason);
  expect(result.current.createModal).not.toBeNull();
});
