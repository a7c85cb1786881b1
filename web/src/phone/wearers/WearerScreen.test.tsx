import { render, screen } from "@testing-library/react";
import { StrictMode } from "react";
import { expect, test } from "vitest";
import type { PhoneDataSource } from "../data/data-source";
import { createDemoSource } from "../data/demo-source";
import { NavigationContext } from "../navigation";
import { WearerScreen } from "./WearerScreen";

test("a wearer opened again, drawn at once from what was read last, is asked for before what the page shows", async () => {
  const demo = createDemoSource();
  const [{ id }] = await demo.searchWearers("");
  const wearer = await demo.getWearer(id);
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
  const navigation = { source, push() {}, pop() {}, openPatient() {}, signOut() {} };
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

test("a wearer who cannot be read shows why, however often the screen is drawn", async () => {
  const source: PhoneDataSource = {
    ...createDemoSource(),
    kind: "orvane",
    getWearer: () => Promise.reject("Porteur introuvable"),
  };
  const navigation = { source, push() {}, pop() {}, openPatient() {}, signOut() {} };
  // Drawn twice, as its checks draw it, the first drawing's ask left unused.
  render(
    <StrictMode>
      <NavigationContext value={navigation}>
        <WearerScreen id="w1" title="Porteur" />
      </NavigationContext>
    </StrictMode>,
  );
  expect(await screen.findByText("Porteur introuvable")).toBeTruthy();
});
