import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import type { AuthStatusReply } from "@/core/commands/auth";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { ToastCentre } from "@/ui/Toasts";
import { AccountPage } from "./AccountPage";
import { AuthProvider } from "./useAuth";

const TOPOGRAPHERS = [
  { id: "tms4", name: "TMS-4" },
  { id: "medmont", name: "Medmont" },
  { id: "pentacam", name: "Oculus Pentacam" },
];

function showAccount(status: Partial<AuthStatusReply>, selected: string[] = []) {
  vi.stubGlobal("matchMedia", () => ({ matches: true, addEventListener() {}, removeEventListener() {} }));
  installFakeCore({
    orvane_auth_status: () => ({ authenticated: true, username: "lea@exemple.fr", ...status }),
    auto_login_saved: () => ({ success: false, hadSaved: false }),
    reveal_journal: () => {
      throw "Opener absent";
    },
  });
  const sources = {
    allTopographers: TOPOGRAPHERS,
    selectedTopographers: selected,
    saveTopographerPrefs: vi.fn(),
    toggleTopographer: vi.fn(),
  };
  render(
    <NavigationProvider>
      <ToastCentre>
        <AuthProvider>
          <AccountPage sources={sources} />
        </AuthProvider>
      </ToastCentre>
    </NavigationProvider>,
  );
  return sources;
}

test("a profile with only a user name shows it as the name, the address and the initial", async () => {
  showAccount({});
  const name = await screen.findByRole("heading", { name: "lea@exemple.fr" });
  const card = name.closest("div")?.parentElement as HTMLElement;
  expect(within(card).getByText("L")).toBeInTheDocument();
  expect(within(card).getAllByText("lea@exemple.fr")).toHaveLength(2);
  expect(screen.queryByText(/Comptes rattachés/)).not.toBeInTheDocument();
  expect(within(card).getByText("Connecté")).toBeInTheDocument();
});

test("a session the platform refused is not shown as connected", async () => {
  showAccount({ sessionRefused: true });
  const name = await screen.findByRole("heading", { name: "lea@exemple.fr" });
  const card = name.closest("div")?.parentElement as HTMLElement;
  expect(within(card).getByText("Session expirée")).toBeInTheDocument();
  expect(within(card).queryByText("Connecté")).not.toBeInTheDocument();
});

const cardOf = async (title: string) =>
  (await screen.findByRole("heading", { name: title })).closest("section") as HTMLElement;
const detail = (card: HTMLElement, label: string) =>
  within(card).queryByText(label)?.nextSibling?.textContent;

test("each attached account shows its number, its role's label and only the details it has", async () => {
  showAccount({
    accounts: [
      { number: "101", role: "optician", zipCode: "", city: "Lyon", country: "France", phone: "04 00" },
      { number: "102", role: "ophthalmologist", zipCode: "", city: "", country: "France" },
      { number: "103", role: "admin", zipCode: "69001", city: "Lyon", email: "a@b.fr" },
      { number: "104", role: "vendeur" },
      { number: "105", role: "" },
    ],
  });
  expect(await screen.findByRole("heading", { name: /Comptes rattachés/ })).toHaveTextContent(
    "Comptes rattachés 5",
  );
  const cases = [
    { number: "101", role: "Opticien", place: "Lyon (France)", phone: "04 00", email: undefined },
    { number: "102", role: "Ophtalmologiste", place: undefined, phone: undefined, email: undefined },
    { number: "103", role: "Administrateur", place: "69001 Lyon", phone: undefined, email: "a@b.fr" },
    { number: "104", role: "vendeur", place: undefined, phone: undefined, email: undefined },
  ];
  for (const { number, role, place, phone, email } of cases) {
    const card = await cardOf(`Compte n° ${number}`);
    expect(card).toHaveTextContent(role);
    expect([detail(card, "Localisation"), detail(card, "Téléphone"), detail(card, "Email")]).toEqual([
      place,
      phone,
      email,
    ]);
  }
  expect((await cardOf("Compte n° 105")).textContent).toBe("Compte n° 105");
});

test.each([
  { selected: [], hint: "Aucun filtre : les exports de tous les appareils sont proposés à l'import." },
  { selected: ["medmont"], hint: "Seuls les exports de 1 appareil sont proposés à l'import." },
  { selected: ["medmont", "tms4"], hint: "Seuls les exports de 2 appareils sont proposés à l'import." },
])("the hint counts the topographers chosen: $hint", async ({ selected, hint }) => {
  showAccount({}, selected);
  const filter = await cardOf("Mes topographes");
  expect(within(filter).getByText(hint)).toBeInTheDocument();
  const boxes = within(filter).getAllByRole("checkbox");
  expect(boxes.map((box) => (box as HTMLInputElement).checked)).toEqual(
    TOPOGRAPHERS.map(({ id }) => selected.includes(id)),
  );
});

test("choosing every topographer stores every id, which is not the same as no filter", async () => {
  const sources = showAccount({}, ["medmont"]);
  const filter = await cardOf("Mes topographes");
  await userEvent.click(within(filter).getByRole("button", { name: "Tout sélectionner" }));
  await userEvent.click(within(filter).getByRole("button", { name: "Aucun filtre" }));
  await userEvent.click(within(filter).getByRole("checkbox", { name: "Oculus Pentacam" }));
  expect(sources.saveTopographerPrefs.mock.calls).toEqual([[["tms4", "medmont", "pentacam"]], [[]]]);
  expect(sources.toggleTopographer.mock.calls).toEqual([["pentacam"]]);
});

test("a journal that cannot be shown is told with the reason", async () => {
  showAccount({});
  await userEvent.click(await screen.findByRole("button", { name: "Afficher le journal" }));
  expect(await screen.findByRole("status")).toHaveTextContent("Journal non ouvertOpener absent");
});
