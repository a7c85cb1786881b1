import { act, renderHook, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { ToastCentre } from "@/ui/Toasts";
import type { PhoneDataSource } from "../data/data-source";
import { useCard } from "./useCard";

// The card is written as its sheet slides away; by the time that fails, the fitter may have gone back and
// opened another wearer.
test("a card whose save fails once its sheet is gone says whose card it was", async () => {
  const source = {
    getWearerInfo: async () => ({}),
    saveWearerInfo: async () => Promise.reject("Fiche non enregistrée"),
  } as unknown as PhoneDataSource;
  const wearer = { id: "w1", lastName: "DUPONT", firstName: "Anne" };
  const { result, rerender } = renderHook(({ closing }) => useCard(source, wearer, closing), {
    initialProps: { closing: false },
    wrapper: ToastCentre,
  });
  act(() => result.current.edit({ phone: "0601020304" }));
  rerender({ closing: true });
  await act(() => result.current.flush());
  expect(await screen.findByRole("status")).toHaveTextContent(
    /^Fiche porteur non enregistréePorteur : DUPONT Anne\s*Fiche non enregistrée$/,
  );
});
