import { expect, test, vi } from "vitest";
import { handleImportResult } from "./import-result";

const TITLES = {
  ok: "Nouveau dossier créé",
  partial: "Dossier créé, avec des réserves",
  fail: "Nouveau calcul impossible",
};

// « Nouveau calcul impossible » stood over « le dossier a peut-être été créé », and the fitter sent it again.
test.each([
  ["Erreur reseau", "Nouveau calcul impossible"],
  [
    "Orvane n'a pas répondu : le dossier a peut-être été créé. Rouvrez le porteur pour voir ses dossiers avant de réessayer.",
    "Création non confirmée par Orvane",
  ],
  [
    "Orvane n'a pas répondu : le porteur a peut-être été créé. Cherchez-le dans la liste avant de réessayer.",
    "Création non confirmée par Orvane",
  ],
  [
    "Orvane a créé le dossier sans en donner l'identifiant : rouvrez le porteur pour voir ses dossiers avant de réessayer.",
    "Création non confirmée par Orvane",
  ],
])("a creation that failed with « %s » is titled « %s »", (error, title) => {
  const notify = vi.fn();
  expect(handleImportResult(notify, { success: false, error }, TITLES)).toBe(false);
  expect(notify).toHaveBeenCalledWith("error", title, error);
});
