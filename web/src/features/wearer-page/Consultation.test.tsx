import { render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { Consultation } from "./Consultation";

const session = vi.hoisted(() => ({
  currentFileId: null,
  selectedFile: null,
  isVevuderFile: false,
  visits: [],
  fileLoading: false,
  filesLoading: false,
  fileError: null,
  fileNotice: [],
  filesError: "",
  selectedWearer: { wearer: { id: "w1", lastName: "Martin", firstName: "Anne" } },
  openFileDetails: () => {},
  openWearerDetails: () => {},
}));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("./EyeCards", () => ({ EyeCards: () => null }));
vi.mock("./ConsultationHead", () => ({ ConsultationHead: () => null }));
vi.mock("@/features/intake", () => ({ useIntake: () => ({}) }));
vi.mock("@/features/scleral", () => ({ VevuderFile: () => null }));

// A platform that answered will not give the files once the connection is back.
test.each([
  [
    "Porteur introuvable",
    "Porteur introuvable : Orvane n'a pas donné ses dossiers, et rien de ce porteur n'est gardé sur ce poste.",
  ],
  [
    "Session expirée, veuillez vous reconnecter",
    "Session expirée, veuillez vous reconnecter. Rien de ce porteur n'est gardé sur ce poste : ses dossiers s'afficheront après une nouvelle connexion depuis la page Compte.",
  ],
  [
    "Non connecté",
    "Non connecté. Rien de ce porteur n'est gardé sur ce poste : ses dossiers s'afficheront après une nouvelle connexion depuis la page Compte.",
  ],
  [
    "Erreur connexion API",
    "Erreur connexion API. Rien de ce porteur n'est gardé sur ce poste : ses dossiers s'afficheront quand Orvane répondra.",
  ],
])("a wearer whose files could not be read (%s) says why", (filesError, hint) => {
  session.filesError = filesError;
  render(<Consultation />);
  expect(screen.getByText(hint)).toBeInTheDocument();
});
