import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { ToastCentre } from "@/ui/Toasts";
import { WearerCardPanel } from "./WearerCardPanel";

const STORED = { phone: "01", refractionOD: { sphere: "-2" }, collyre: "Sérum", fileNames: { f1: "Nuit" } };

function openCard(handlers: Parameters<typeof installFakeCore>[0] = {}) {
  const core = installFakeCore({
    get_wearer_local_info: () => ({ success: true, info: STORED }),
    set_wearer_local_info: () => ({ success: true }),
    ...handlers,
  });
  const onOpenFile = vi.fn();
  const { unmount } = render(
    <ToastCentre>
      <WearerCardPanel
        wearer={{ id: "w1", lastName: "Martin", firstName: "Léa" }}
        onClose={vi.fn()}
        onOpenFile={onOpenFile}
      />
    </ToastCentre>,
  );
  return { unmount, onOpenFile, written: () => core.argsOf("set_wearer_local_info").map(({ data }) => data) };
}

const typePhone = (value: string) =>
  fireEvent.change(screen.getByLabelText("Téléphone"), { target: { value } });
const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

afterEach(() => void vi.useRealTimers());

test("edits are written once they pause, or on closing, beside the members of other screens", async () => {
  vi.useFakeTimers();
  const { written, unmount } = openCard();
  for (const phone of ["06", "06 1", "06 12"]) {
    await pass(200);
    typePhone(phone);
  }
  await pass(499);
  expect(written()).toEqual([]);
  await pass(1);
  expect(written()).toEqual([{ ...STORED, phone: "06 12" }]);

  typePhone("07");
  unmount();
  await pass(0);
  expect(written()[1]).toEqual({ ...STORED, phone: "07" });
  await pass(1000);
  expect(written()).toHaveLength(2);
});

test.each([
  ["Axe OD", "400", "Entre 0 et 180"],
  ["Axe OD", "90,5", "Pas un nombre entier"],
  ["Sph OD", "-2,125", "2 décimales au plus"],
  // The card is kept with the iris diameter to the hundredth: the core would refuse the whole card.
  ["DIV 30° OD", "11,655", "2 décimales au plus"],
  ["Email", "lea.martin@orange", "Pas une adresse e-mail (nom@domaine.fr)"],
  ["Téléphone", "0".repeat(41), "41 caractères : 40 au plus"],
  ["Praticien référent", "é".repeat(201), "201 caractères : 200 au plus"],
  ["Notes", "🙂".repeat(10_001), "10 001 caractères : 10 000 au plus"],
])("a refused value is marked and never written: %s %s", async (label, typed, reason) => {
  vi.useFakeTimers();
  const { written } = openCard();
  await pass(0);
  const field = screen.getByLabelText(label);
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveValue(typed);
  expect(screen.getByText(reason)).toBeInTheDocument();
  typePhone("06");
  await pass(500);
  expect(written()).toEqual([{ ...STORED, phone: "06" }]);
});

test("an address is refused only once the field is left, and written once it is whole", async () => {
  vi.useFakeTimers();
  const { written } = openCard();
  await pass(0);
  const field = screen.getByLabelText("Email");
  fireEvent.focus(field);
  fireEvent.change(field, { target: { value: "lea.martin@" } });
  expect(screen.queryByRole("alert")).toBeNull();
  fireEvent.change(field, { target: { value: "lea.martin@orange.fr" } });
  fireEvent.blur(field);
  await pass(500);
  expect(screen.queryByRole("alert")).toBeNull();
  expect(written()).toEqual([{ ...STORED, email: "lea.martin@orange.fr" }]);
});

test("a card that could not be read is never written", async () => {
  const { written, unmount } = openCard({ get_wearer_local_info: () => ({ success: false }) });
  await screen.findByRole("alert");
  typePhone("06");
  await act(async () => unmount());
  expect(written()).toEqual([]);
});

test("a refused save is announced, and tried again on closing", async () => {
  const { written, unmount } = openCard({ set_wearer_local_info: () => ({ success: false }) });
  await screen.findByDisplayValue("01");
  typePhone("06");
  await screen.findByText("Fiche porteur non enregistrée");
  unmount();
  await waitFor(() => expect(written()).toHaveLength(2));
});

// Written as it closes, it may fail once another wearer's page is shown.
test("a card that cannot be written once closed says whose it was", async () => {
  installFakeCore({
    get_wearer_local_info: () => ({ success: true, info: STORED }),
    set_wearer_local_info: () => ({ success: false, error: "disque plein" }),
  });
  const wearer = { id: "w1", lastName: "Martin", firstName: "Léa" };
  const card = <WearerCardPanel wearer={wearer} onClose={vi.fn()} onOpenFile={vi.fn()} />;
  const { rerender } = render(<ToastCentre>{card}</ToastCentre>);
  await screen.findByDisplayValue("01");
  typePhone("06");
  rerender(<ToastCentre>{null}</ToastCentre>);
  expect(await screen.findByText(/^Porteur : Martin Léa\s+disque plein$/)).toBeInTheDocument();
});

test("a product outside the list shows under Autre, which clears it", async () => {
  const { written, unmount } = openCard();
  await userEvent.click(screen.getByRole("tab", { name: "Produits" }));
  await screen.findByDisplayValue("Sérum");
  await userEvent.click(screen.getByRole("radio", { name: "Autre", checked: true }));
  await userEvent.click(screen.getByRole("radio", { name: "Protelis" }));
  expect(screen.queryByPlaceholderText("Nom du produit…")).toBeNull();
  unmount();
  await waitFor(() => expect(written().at(-1)).toMatchObject({ collyre: "", deproteinisation: "Protelis" }));
});

test("a product typed under Autre longer than a name is held and never written", async () => {
  vi.useFakeTimers();
  const { written } = openCard();
  await pass(0);
  fireEvent.click(screen.getByRole("tab", { name: "Produits" }));
  const field = screen.getByDisplayValue("Sérum");
  fireEvent.change(field, { target: { value: "S".repeat(121) } });
  fireEvent.blur(field);
  expect(screen.getByRole("alert")).toHaveTextContent("121 caractères : 120 au plus");
  await pass(500);
  expect(written()).toEqual([]);
  fireEvent.change(field, { target: { value: "S".repeat(120) } });
  await pass(500);
  expect(written()).toEqual([{ ...STORED, collyre: "S".repeat(120) }]);
});

test("the history gathers each file's lenses and opens the file", async () => {
  const lenses = [
    { fileId: "f2", createdAt: "2026-03-02T10:00:00Z", side: "RIGHT", material: "pmma" },
    { fileId: "f1", createdAt: null, side: "l", material: "sih" },
    { fileId: "f2", side: "X", material: "other" },
  ];
  const { onOpenFile } = openCard({ get_wearer_lens_history: () => ({ success: true, lenses }) });
  await userEvent.click(screen.getByRole("tab", { name: "Historique" }));
  const files = await screen.findAllByTitle("Ouvrir ce dossier");
  expect(files.map((file) => file.textContent)).toEqual([
    "2 mars 2026ActuelODPMMAOG—",
    "—OD—OGSilicone Hydrogel",
  ]);
  await userEvent.click(files[1]);
  expect(onOpenFile).toHaveBeenCalledWith("f1");
});
