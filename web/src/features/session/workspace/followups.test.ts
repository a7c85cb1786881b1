import { expect, test } from "vitest";
import { wornLensQuestion } from "./followups";

// A file without a label is "ce dossier", which takes no article: "pas dans le ce dossier" read as a slip.
test.each([
  [
    [{ side: "OD", label: "Dossier 1" }],
    "Dossier 2",
    "OD : la lentille portée est dans le Dossier 1, pas dans le Dossier 2.",
    "Garder le Dossier 2",
  ],
  [
    [
      { side: "OD", label: null },
      { side: "OG", label: "Dossier 1" },
    ],
    null,
    "OD : la lentille portée est dans un autre dossier ; OG : la lentille portée est dans le Dossier 1, pas dans ce dossier.",
    "Garder ce dossier",
  ],
] as const)("the worn lens question of %j on %j", (elsewhere, chosen, message, cancelLabel) => {
  const question = wornLensQuestion(elsewhere, chosen);
  expect(question).toMatchObject({ message, cancelLabel });
  expect(question.title).toBe(
    elsewhere.length > 1 ? "Reprendre les lentilles portées ?" : "Reprendre la lentille portée ?",
  );
});
