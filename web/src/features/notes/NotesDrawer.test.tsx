import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ComponentProps } from "react";
import { expect, test, vi } from "vitest";
import { readStored, writeStored } from "@/core/storage";
import { installFakeCore } from "@/core/testing";
import type { WearerNote } from "@/domain/visits";
import { ToastCentre } from "@/ui/Toasts";
import { NotesDrawer } from "./NotesDrawer";

const NOTE: WearerNote = {
  id: 1,
  content: "Revoir en mars",
  author: "Anne",
  authorHref: null,
  createdAt: "2026-02-03T10:00:00Z",
  fromTavrelis: false,
  local: false,
  public: true,
  pending: false,
  mine: true,
  fileId: "f1",
  origin: "Dossier 1",
};

const drawer = (props: Partial<ComponentProps<typeof NotesDrawer>> = {}) => (
  <ToastCentre>
    <NotesDrawer
      open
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

test("a refused note stays typed, across closing, until another file is shown", async () => {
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

  rerender(drawer({ tavrelis: true, fileId: "f2" }));
  expect(newNote().value).toBe("");
  screen.getByRole("checkbox", { checked: true });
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
