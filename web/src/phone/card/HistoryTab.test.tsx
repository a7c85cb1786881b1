import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import type { PhoneDataSource } from "../data/data-source";
import { createDemoSource } from "../data/demo-source";
import { NavigationContext } from "../navigation";
import { HistoryTab } from "./HistoryTab";

// A file that Orvane refused was told "Dossier indisponible hors connexion", as if the phone were offline.
test.each([
  ["Erreur connexion", "Dossier indisponible hors connexion"],
  ["Dossier introuvable", "Dossier introuvable"],
  ["Serveur Orvane indisponible (503)", "Serveur Orvane indisponible (503)"],
])("a file whose read fails with « %s » says « %s »", async (failure, shown) => {
  const source: PhoneDataSource = {
    ...createDemoSource(),
    kind: "orvane",
    getFile: () => Promise.reject(failure),
  };
  const navigation = { source, push() {}, pop() {}, openPatient() {}, signOut() {} };
  render(
    <NavigationContext value={navigation}>
      <HistoryTab files={[{ id: "f1", createdAt: "2026-01-05" }]} onSelect={() => {}} />
    </NavigationContext>,
  );
  expect(await screen.findByText(shown)).toBeTruthy();
});
