import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ComponentProps } from "react";
import { expect, test, vi } from "vitest";
import { readStored, writeStored } from "@/core/storage";
import { installFakeCore } from "@/core/testing";
import type { WearerNote } from "@/domain/visits";
import { ToastCentre } from "@/ui/Toasts";
import { NotesDrawer } from "./NotesDrawer";
import { NOTE } from "./test-support";

const drawer = (props: Partial<ComponentProps<typeof NotesDrawer>> = {}) => (
  <ToastCentre>
    <NotesDrawer
      open
      // What is typed is kept for each wearer while the program runs: each test has its own.
      typingKey={expect.getState().currentTestName ?? ""}
      wearerName="DUPONT Anne"
      fileId="f1"
      currentFileId="f1"
      notes={[]}
      author="Anne"
      tavrelis={false}
      onClose={vi.fn()}
      onNotesChanged={vi.fn()}
      {...props}
    />
  </ToastCentre>
);

const newNote = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Nouvelle note" });
const press = (name: string) => userEvent.click(screen.getByRole("button", { name }));

test.each<[Partial<WearerNote>, string[]]>([
  [{ mine: false }, []],
  [{ local: true, mine: false }, ["Envoyer en ligne", "Modifier", "Supprimer"]],
  [{ local: true, pending: true }, ["Modifier", "Supprimer"]],
  [{ local: true, pending: true, mine: false, awaitsAuthor: true }, []],
  [{ local: true, fileId: "local_1" }, ["Modifier", "Supprimer"]],
])("a note with %o offers %j", (change, actions) => {
  render(drawer({ notes: [{ ...NOTE, ...change }] }));
  const buttons = within(screen.getByRole("article")).queryAllByRole("button");
  expect(buttons.map((button) => button.textContent)).toEqual(actions);
});

test("a note another fitter wrote here says that it waits for them", () => {
  render(drawer({ notes: [{ ...NOTE, local: true, pending: true, mine: false, awaitsAuthor: true }] }));
  const note = within(screen.getByRole("article"));
  expect(note.getByText("En attente de son auteur")).toBeVisible();
  expect(note.queryByText("En attente d'envoi")).toBeNull();
});

test("a refused note stays typed, across closing", async () => {
  const core = installFakeCore({ add_note: () => ({ success: false }) });
  const { rerender } = render(drawer({ tavrelis: true }));
  await userEvent.type(newNote(), " À rappeler ");
  await press("Ajouter");
  await screen.findByText("La base locale a refusé l'écriture.");
  expect(core.argsOf("add_note")).toEqual([
    { fileId: "f1", content: "À rappeler", author: "Anne", privateNote: true },
  ]);

  await userEvent.click(screen.getByRole("checkbox"));
  rerender(drawer({ tavrelis: true, open: false }));
  rerender(drawer({ tavrelis: true }));
  expect(newNote().value).toBe(" À rappeler ");
});

// Kept here, a note goes out once Orvane answers; one that Orvane answered with a refusal is not waiting for the
// connection, and the fitter reads which of the two it is.
test.each([
  [{ sent: false }, "Orvane injoignable", "Enregistré sur ce poste, envoyé dès le retour de la connexion."],
  [
    { sent: false, refusedStatus: 403 },
    "Note non envoyée",
    "Orvane a refusé la note (erreur 403) : elle reste sur ce poste et lui sera renvoyée à chaque synchronisation.",
  ],
  [
    { sent: false, refusedStatus: 401 },
    "Note non envoyée",
    "Session Orvane expirée : reconnectez-vous, la note gardée sur ce poste partira ensuite.",
  ],
])("an added note answered %o tells %s", async (reply, title, text) => {
  installFakeCore({ add_note: () => ({ success: true, ...reply }) });
  render(drawer());
  await userEvent.type(newNote(), "Revoir");
  await press("Ajouter");
  expect(await screen.findByRole("status")).toHaveTextContent(`${title}${text}`);
  expect(newNote().value).toBe("");
});

// The page opens another file by itself when the wearer's latest one, read meanwhile, is another than the one
// shown at once: a note being written must not slip into that file unseen, nor be lost.
test("a note being written when another file is shown stays typed, and goes there only once added again", async () => {
  const core = installFakeCore({ add_note: () => ({ success: true, sent: true }) });
  const { rerender } = render(drawer({ tavrelis: true, targetLabel: "Dossier 1" }));
  await userEvent.type(newNote(), "Lentille serrée");
  await userEvent.click(screen.getByRole("checkbox"));

  rerender(drawer({ tavrelis: true, fileId: "f2", currentFileId: "f2", targetLabel: "Dossier 2" }));
  expect(newNote().value).toBe("Lentille serrée");
  expect(screen.getByText(/Le dossier affiché a changé .* ira dans le Dossier 2\./)).toBeVisible();
  screen.getByRole("checkbox", { checked: true });
  // Nor does coming back to the first file make it look as if nothing had happened.
  rerender(drawer({ tavrelis: true, targetLabel: "Dossier 1" }));
  expect(screen.getByText(/ira dans le Dossier 1\./)).toBeVisible();

  rerender(drawer({ tavrelis: true, fileId: "f2", currentFileId: "f2", targetLabel: "Dossier 2" }));
  expect(core.argsOf("add_note")).toEqual([]);
  await press("Ajouter");
  expect(core.argsOf("add_note")).toEqual([
    { fileId: "f2", content: "Lentille serrée", author: "Anne", privateNote: true },
  ]);
  expect(newNote().value).toBe("");
  expect(screen.queryByText(/Le dossier affiché a changé/)).toBeNull();

  // A note begun on the new file says nothing of the former.
  await userEvent.type(newNote(), "Revoir");
  expect(screen.queryByText(/Le dossier affiché a changé/)).toBeNull();
});

test("a note added just before another file is shown goes to the file it was written on, once", async () => {
  let answer = (_: unknown) => {};
  const core = installFakeCore({ add_note: () => new Promise((resolve) => (answer = resolve)) });
  const { rerender } = render(drawer());
  await userEvent.type(newNote(), "Revoir en mars");
  await press("Ajouter");
  rerender(drawer({ fileId: "f2", currentFileId: "f2" }));
  await act(async () => answer({ success: true, sent: true }));
  expect(core.argsOf("add_note")).toEqual([
    { fileId: "f1", content: "Revoir en mars", author: "Anne", privateNote: false },
  ]);
  expect(newNote().value).toBe("");
  expect(screen.queryByText(/Le dossier affiché a changé/)).toBeNull();
});

// The drawer lists the notes of every file of the wearer: what becomes of an edit depends on the note's file,
// not on the one on screen, which may be a calculation kept on this workstation, or none.
test.each([
  ["a calculation of this workstation", { fileId: "local_5", currentFileId: "local_5" }],
  ["no file", { fileId: null, currentFileId: null }],
])("an edit of a platform note refused by Orvane says so while %s is shown", async (_, shown) => {
  installFakeCore({ update_note: () => ({ success: true, sent: false, refusedStatus: 403 }) });
  render(drawer({ notes: [NOTE], ...shown }));
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  await press("Enregistrer");
  expect(await screen.findByRole("status")).toHaveTextContent(
    "Note non envoyéeOrvane a refusé la note (erreur 403) : elle reste sur ce poste et lui sera renvoyée à chaque synchronisation.",
  );
});

test("the edit of a note deleted meanwhile joins the new note being typed", async () => {
  installFakeCore({ update_note: () => ({ success: false, error: "Note introuvable" }) });
  render(drawer({ notes: [NOTE] }));
  await userEvent.type(newNote(), "Brouillon");
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  await press("Enregistrer");
  await screen.findByText(/Cette note n'existe plus/);
  expect(newNote().value).toBe("Brouillon\n\nRevoir en mars 2027");
});

test("an edit stays open when the page shows another file, and is saved to its note", async () => {
  let answer = (_: unknown) => {};
  const core = installFakeCore({ update_note: () => new Promise((resolve) => (answer = resolve)) });
  const { rerender } = render(drawer({ notes: [NOTE] }));
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  rerender(drawer({ notes: [NOTE], fileId: "f2", currentFileId: "f2" }));
  expect(screen.getByRole("textbox", { name: "Texte de la note" })).toHaveValue("Revoir en mars 2027");

  await press("Enregistrer");
  rerender(drawer({ notes: [NOTE], fileId: "f3", currentFileId: "f3" }));
  await act(async () => answer({ success: true, sent: true }));
  expect(core.argsOf("update_note")).toEqual([{ id: 1, content: "Revoir en mars 2027" }]);
  expect(screen.queryByRole("textbox", { name: "Texte de la note" })).toBeNull();
});

test("the edit of a note deleted meanwhile is kept when the answer comes after another file is shown", async () => {
  let answer = (_: unknown) => {};
  installFakeCore({ update_note: () => new Promise((resolve) => (answer = resolve)) });
  const { rerender } = render(drawer({ notes: [NOTE] }));
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  await press("Enregistrer");
  rerender(drawer({ notes: [NOTE], fileId: "f2", currentFileId: "f2" }));
  await act(async () => answer({ success: false, error: "Note introuvable" }));
  await screen.findByText(/Cette note n'existe plus/);
  expect(newNote().value).toBe("Revoir en mars 2027");
});

test("an edit whose note has left the list, deleted online meanwhile, can be kept in a new note", async () => {
  const { rerender } = render(drawer({ notes: [NOTE] }));
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  rerender(drawer({ notes: [] }));
  expect(screen.getByText(/La note que vous modifiiez n'est plus dans la liste/)).toBeVisible();
  await press("Recopier votre texte dans une nouvelle note");
  expect(newNote().value).toBe("Revoir en mars 2027");
  expect(screen.queryByText(/n'est plus dans la liste/)).toBeNull();
});

test.each([
  ["2000", window.innerWidth - 120],
  ["12", 320],
  ["large", 400],
])("a stored width of %s opens at %d, and a double click resets it", (stored, width) => {
  writeStored("notesDrawerWidth", stored);
  render(drawer());
  expect(screen.getByRole("dialog").style.width).toBe(`${width}px`);
  fireEvent.doubleClick(screen.getByRole("separator"));
  expect(readStored("notesDrawerWidth")).toBe("400");
});

test("without a file on screen, the wearer's notes are listed and can be changed, but none can be added", async () => {
  const core = installFakeCore({ update_note: () => ({ success: true, sent: true }) });
  const onNotesChanged = vi.fn();
  render(drawer({ fileId: null, currentFileId: null, notes: [NOTE], onNotesChanged }));
  expect(screen.queryByRole("textbox", { name: "Nouvelle note" })).toBeNull();
  expect(screen.getByText(/Ouvrez un dossier de la frise/)).toBeVisible();
  await press("Modifier");
  await userEvent.type(screen.getByRole("textbox", { name: "Texte de la note" }), " 2027");
  await press("Enregistrer");
  expect(core.argsOf("update_note")).toEqual([{ id: 1, content: "Revoir en mars 2027" }]);
  expect(onNotesChanged).toHaveBeenCalled();
});

test("a note that cannot be saved yet says why on its button", async () => {
  render(drawer({ notes: [NOTE] }));
  const add = screen.getByRole("button", { name: "Ajouter" });
  expect([add.hasAttribute("disabled"), add.title]).toEqual([true, "Écrivez d'abord la note"]);
  await userEvent.type(newNote(), "Revoir");
  expect([add.hasAttribute("disabled"), add.title]).toEqual([false, ""]);

  await press("Modifier");
  await userEvent.clear(screen.getByRole("textbox", { name: "Texte de la note" }));
  const save = screen.getByRole("button", { name: "Enregistrer" });
  expect([save.hasAttribute("disabled"), save.title]).toEqual([true, "Une note ne peut pas être vide"]);
});

test("a note over 4 000 characters is refused whole with its count, new or edited, and never sent", async () => {
  const core = installFakeCore({ add_note: () => ({ success: true, sent: true }) });
  render(drawer({ notes: [NOTE] }));
  const longest = "é".repeat(4000);
  const refused = /^Note trop longue \(4\s001 caractères : 4\s000 au plus\)$/;
  const add = screen.getByRole("button", { name: "Ajouter" });

  fireEvent.change(newNote(), { target: { value: `${longest}e` } });
  expect(screen.getByRole("alert")).toHaveTextContent(refused);
  expect([add.hasAttribute("disabled"), add.title]).toEqual([true, screen.getByRole("alert").textContent]);
  fireEvent.click(add);
  expect(newNote().value).toBe(`${longest}e`);

  // The spaces around it are not part of the note.
  fireEvent.change(newNote(), { target: { value: ` ${longest}\n` } });
  expect(screen.queryByRole("alert")).toBeNull();
  await press("Ajouter");
  expect(core.argsOf("add_note")).toEqual([
    { fileId: "f1", content: longest, author: "Anne", privateNote: false },
  ]);

  await press("Modifier");
  fireEvent.change(screen.getByRole("textbox", { name: "Texte de la note" }), {
    target: { value: `${longest}e` },
  });
  expect(screen.getByRole("alert")).toHaveTextContent(refused);
  const save = screen.getByRole("button", { name: "Enregistrer" });
  fireEvent.click(save);
  expect(save).toBeDisabled();
  expect(core.argsOf("update_note")).toEqual([]);
});
