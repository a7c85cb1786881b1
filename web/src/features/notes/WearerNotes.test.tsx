import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import type { WearerNote } from "@/domain/visits";
import { ToastCentre } from "@/ui/Toasts";
import { NOTE } from "./test-support";
import { WearerNotes } from "./WearerNotes";

const session = vi.hoisted(() => ({
  selectedWearer: { wearer: { id: "w1", lastName: "DUPONT", firstName: "Anne" } },
  selectedFile: { fileId: "f1" },
  currentFileId: "f1",
  noteTargetOf: (id: string) => id,
  fileLabel: (id: string) => `Dossier ${id}`,
  wearerNotes: [] as WearerNote[],
  showNotes: true,
  setShowNotes: () => {},
  refreshFileNotes: () => {},
}));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
const auth = vi.hoisted(() => ({
  authStatus: { authenticated: true, username: "anne@optique.fr", displayName: "Anne" },
  isStaff: false,
}));
vi.mock("@/features/account", () => ({ useAuth: () => auth }));

// The wearer page is mounted afresh for each wearer, and its drawer with it.
const page = () => (
  <ToastCentre>
    <WearerNotes key={session.selectedWearer.wearer.id} />
  </ToastCentre>
);
const newNote = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Nouvelle note" });

/** Each test has wearers of its own: what is typed is kept for a wearer while the program runs. */
function wearers() {
  const name = expect.getState().currentTestName;
  const { rerender } = render(page());
  return (wearer: "w1" | "w2", fileId = wearer === "w1" ? "f1" : "f2", notes: WearerNote[] = []) => {
    const [lastName, firstName] = wearer === "w1" ? ["DUPONT", "Anne"] : ["MARTIN", "Paul"];
    Object.assign(session, {
      selectedWearer: { wearer: { id: `${name}/${wearer}`, lastName, firstName } },
      selectedFile: { fileId },
      currentFileId: fileId,
      wearerNotes: notes,
    });
    rerender(page());
  };
}

test("a note half written is kept for its wearer, never shown in another wearer's notes", async () => {
  const show = wearers();
  show("w1");
  await userEvent.type(newNote(), "Lentille serrée");
  show("w1", "f3");
  expect(newNote().value).toBe("Lentille serrée");

  show("w2");
  expect(newNote().value).toBe("");
  await userEvent.type(newNote(), "Revoir");
  show("w1", "f3");
  expect(newNote().value).toBe("Lentille serrée");
  show("w2");
  expect(newNote().value).toBe("Revoir");

  // Another fitter signed in on this workstation neither sees nor sends it; it waits for its writer.
  const signIn = (username: string) => {
    auth.authStatus = { authenticated: username !== "", username, displayName: username };
    show("w2");
  };
  signIn("");
  expect(newNote().value).toBe("Revoir");
  signIn("paul@optique.fr");
  expect(newNote().value).toBe("");
  signIn("Anne@Optique.fr");
  expect(newNote().value).toBe("Revoir");
});

test("an answer that comes once another wearer is open changes the typing of the wearer it was asked for", async () => {
  const answers: ((reply: unknown) => void)[] = [];
  const core = installFakeCore({
    add_note: () => new Promise((resolve) => answers.push(resolve)),
    update_note: () => new Promise((resolve) => answers.push(resolve)),
  });
  const show = wearers();
  show("w1", "f1", [NOTE]);
  await userEvent.type(newNote(), "Revoir en mai");
  await userEvent.click(screen.getByRole("button", { name: "Ajouter" }));
  show("w2");
  await userEvent.type(newNote(), "Lentille serrée");
  await act(async () => answers[0]({ success: true, id: 8, sent: true }));
  expect(newNote().value).toBe("Lentille serrée");

  // Added once: the note does not come back to be added again.
  show("w1", "f1", [NOTE]);
  expect(newNote().value).toBe("");
  expect(core.argsOf("add_note")).toHaveLength(1);

  // The edit of a note deleted online meanwhile goes to that wearer's new note, and the fitter is told whose.
  await userEvent.click(screen.getByRole("button", { name: "Modifier" }));
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
  show("w2");
  await act(async () => answers[1]({ success: false, error: "Note introuvable" }));
  expect(await screen.findByText(/nouvelle note de DUPONT Anne : rouvrez ses notes/)).toBeVisible();
  expect(newNote().value).toBe("Lentille serrée");
  show("w1", "f1", [NOTE]);
  expect(newNote().value).toBe("Revoir en mars 2027");
});

// The fitter reads them over the page of the wearer opened meanwhile.
test.each([
  [{ success: true, sent: false }, "Orvane injoignable", "Enregistré sur ce poste"],
  [{ success: true, sent: false, refusedStatus: 403 }, "Note non envoyée", "Orvane a refusé la note"],
  [{ success: false, error: "disque plein" }, "Note non enregistrée", "disque plein"],
])(
  "a note added, answered %o once another wearer is open, says whose it is",
  async (reply, title, detail) => {
    let answer = (_: unknown) => {};
    installFakeCore({ add_note: () => new Promise((resolve) => (answer = resolve)) });
    const show = wearers();
    show("w1");
    await userEvent.type(newNote(), "Revoir en mai");
    await userEvent.click(screen.getByRole("button", { name: "Ajouter" }));
    show("w2");
    await act(async () => answer(reply));
    const toast = await screen.findByRole("status");
    expect(toast.textContent).toMatch(new RegExp(`^${title}Porteur : DUPONT Anne\\s*${detail}`));
  },
);
