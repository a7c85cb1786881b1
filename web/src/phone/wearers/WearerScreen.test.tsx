import { act, fireEvent, render, screen } from "@testing-library/react";
import { StrictMode } from "react";
import { expect, test } from "vitest";
import type { PhoneDataSource } from "../data/data-source";
import { createDemoSource } from "../data/demo-source";
import { NavigationContext, type Route } from "../navigation";
import { WearerScreen } from "./WearerScreen";

/** The demonstration, the first wearer of its list, and that wearer as read. */
async function firstDemoWearer() {
  const demo = createDemoSource();
  const [{ id }] = await demo.searchWearers("");
  return { demo, id, wearer: await demo.getWearer(id) };
}

const navigationOver = (source: PhoneDataSource) => ({
  source,
  push() {},
  pop() {},
  openPatient() {},
  signOut() {},
});

test("a wearer opened again, drawn at once from what was read last, is asked for before what the page shows", async () => {
  const { demo, id, wearer } = await firstDemoWearer();
  const latest = wearer.files.at(-1)?.id ?? "";
  const file = await demo.getFile(latest);
  const asked: string[] = [];
  // A platform's source counts what the page asks after the wearer as that opening's.
  const source: PhoneDataSource = {
    ...demo,
    kind: "orvane",
    getWearer(wearerId) {
      asked.push(`wearer ${wearerId}`);
      return demo.getWearer(wearerId);
    },
    getFile(fileId) {
      asked.push(`file ${fileId}`);
      return demo.getFile(fileId);
    },
    getTopography(fileId, side) {
      asked.push(`topography ${fileId} ${side}`);
      return Promise.resolve(null);
    },
    lastRead: { wearer: () => wearer, file: () => file, topography: () => null },
  };
  const navigation = navigationOver(source);
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title="Porteur" />
    </NavigationContext>,
  );
  await screen.findAllByText("Pas de topo");
  expect(asked[0]).toBe(`wearer ${id}`);
  expect(asked).toEqual(
    expect.arrayContaining([`file ${latest}`, `topography ${latest} OD`, `topography ${latest} OG`]),
  );
});

test("a wearer read before the phone was started is drawn from what it kept while they are read again", async () => {
  const { demo, id, wearer } = await firstDemoWearer();
  const source: PhoneDataSource = {
    ...demo,
    kind: "orvane",
    getWearer: () => new Promise(() => {}),
    keptWearer: async () => wearer,
  };
  const navigation = navigationOver(source);
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title="Porteur" />
    </NavigationContext>,
  );
  expect(await screen.findByText(/Fiche porteur · coordonnées/)).toBeTruthy();
  expect(screen.getAllByRole("button", { name: /^Adaptation/ }).length).toBeGreaterThan(0);
});

test.each([
  ["Porteur introuvable", false],
  ["Erreur connexion API", true],
])(
  "a wearer who cannot be read shows why, however often the screen is drawn: %s",
  async (reason, copyShown) => {
    const { demo, id, wearer: copy } = await firstDemoWearer();
    const source: PhoneDataSource = {
      ...demo,
      kind: "orvane",
      getWearer: () => Promise.reject(reason),
      // A wearer that the platform no longer gives is not drawn from what was read of them; one out of reach is.
      keptWearer: async () => copy,
    };
    const navigation = navigationOver(source);
    // Drawn twice, as its checks draw it, the first drawing's ask left unused.
    render(
      <StrictMode>
        <NavigationContext value={navigation}>
          <WearerScreen id={id} title="Porteur" />
        </NavigationContext>
      </StrictMode>,
    );
    expect(await screen.findByText(reason)).toBeTruthy();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.queryAllByText(/Fiche porteur · coordonnées/).length > 0).toBe(copyShown);
  },
);

// The platform refused the file: the copy of it read before, here or before a start, is no longer shown.
test("a file that cannot be read again shows why, not the copy read before", async () => {
  const { demo, id, wearer } = await firstDemoWearer();
  const copy = await demo.getFile(wearer.files.at(-1)?.id ?? "");
  const source: PhoneDataSource = {
    ...demo,
    kind: "orvane",
    getFile: () => Promise.reject("Dossier introuvable"),
    lastRead: { wearer: () => wearer, file: () => copy, topography: () => undefined },
  };
  const navigation = navigationOver(source);
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title="Porteur" />
    </NavigationContext>,
  );
  expect(await screen.findByText("Dossier introuvable")).toBeTruthy();
  expect(screen.queryByText("Mode patient")).toBeNull();
});

// A fresh read that brought a file remade the page, and closed the card the fitter was typing in.
test.each([
  [false, "Suivi 2"],
  [true, "Adaptation"],
])("a read that brings a new file, with the card open %s, leaves the page on %s", async (withCard, shown) => {
  const { demo, id, wearer: read } = await firstDemoWearer();
  // What was read last lacks the newest file; the platform's reply, held back here, has it.
  const before = { ...read, files: read.files.slice(0, -1) };
  let answer = (_: typeof read) => {};
  const source: PhoneDataSource = {
    ...demo,
    kind: "orvane",
    getWearer: () =>
      new Promise((resolve) => {
        answer = resolve;
      }),
    lastRead: { wearer: () => before, file: () => undefined, topography: () => undefined },
  };
  const navigation = navigationOver(source);
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title="Porteur" />
    </NavigationContext>,
  );
  expect(read.files.length).toBe(3);
  fireEvent.click(screen.getByRole("button", { name: /^Adaptation/ }));
  if (withCard) {
    fireEvent.click(screen.getByTitle("Ouvrir la fiche porteur"));
    fireEvent.change(await screen.findByLabelText("Téléphone"), { target: { value: "06 39 98 00 01" } });
  }
  await act(async () => answer(read));
  // Under the open card the page is hidden from the reader.
  const node = screen.getByRole("button", { name: new RegExp(`^${shown}`), pressed: true, hidden: withCard });
  expect(node).toBeTruthy();
  if (withCard) expect(screen.getByLabelText("Téléphone")).toHaveValue("06 39 98 00 01");
});

// An acuity is kept as "<code>:<text>", and the text may hold colons of its own.
test("a lens card reads the acuity whole after its code", async () => {
  const demo = createDemoSource();
  const [{ id }] = await demo.searchWearers("");
  const source: PhoneDataSource = {
    ...demo,
    async getFile(fileId) {
      const file = await demo.getFile(fileId);
      const eyes = file.eyes.map((eye) =>
        eye.side === "OD" ? { ...eye, distantVision: "monoyer:8/10 (sténopé : 10/10)" } : eye,
      );
      return { ...file, eyes };
    },
  };
  const navigation = navigationOver(source);
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title="Porteur" />
    </NavigationContext>,
  );
  expect(await screen.findByText("8/10 (sténopé : 10/10)")).toBeVisible();
});

// The list had named her before the platform renamed her: her screen, and the studio opened from it, name her as read.
test("a wearer's screen and their studio name them as read, not as listed when their row was pressed", async () => {
  const { demo, id, wearer: read } = await firstDemoWearer();
  const renamed = { ...read, wearer: { ...read.wearer, lastName: "ROUX" } };
  const source: PhoneDataSource = { ...demo, kind: "orvane", getWearer: async () => renamed };
  const pushed: Route[] = [];
  const navigation = {
    source,
    push: (route: Route) => pushed.push(route),
    pop() {},
    openPatient() {},
    signOut() {},
  };
  const listed = `${read.wearer.firstName} ${read.wearer.lastName}`;
  render(
    <NavigationContext value={navigation}>
      <WearerScreen id={id} title={listed} />
    </NavigationContext>,
  );
  fireEvent.click((await screen.findAllByRole("button", { name: /^OD / }))[0]);
  // The bar's title too, shown once the page has scrolled.
  expect(document.querySelector(".m-navbar__title")).toHaveTextContent(`${read.wearer.firstName} ROUX`);
  const [route] = pushed;
  expect(route?.name === "fluo" && [route.ctx.title, route.ctx.wearer?.name]).toEqual([
    `${read.wearer.firstName} ROUX`,
    `${read.wearer.firstName} ROUX`,
  ]);
});
