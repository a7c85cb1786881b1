import { render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { expect, test, vi } from "vitest";
import { createDemoSource } from "../data/demo-source";
import { NavigationContext } from "../navigation";
import { useTopographyRead } from "./read-topographies";
import { StudioScreen } from "./StudioScreen";

const FILE = "demo-inès-1";

async function studioOf(fileId: string) {
  const demo = createDemoSource();
  const source = { ...demo, getTopography: vi.fn(demo.getTopography) };
  const { eyes } = await demo.getFile(fileId);
  const eye = eyes.find(({ side }) => side === "OD") ?? eyes[0];
  const navigation = { source, push() {}, pop() {}, openPatient() {}, signOut() {} };
  const within = (children: ReactNode) => (
    <NavigationContext value={navigation}>{children}</NavigationContext>
  );
  const studio = <StudioScreen ctx={{ side: "OD", eye, fileId, title: "Dossier 1" }} />;
  return { demo, source, within, studio };
}

test("the studio reads the eye's topography, and says so until it has", async () => {
  const { source, within, studio } = await studioOf(FILE);
  render(within(studio));
  expect(screen.getByText(/lecture de la topographie…/)).toBeTruthy();
  expect(await screen.findByText(/cornée mesurée/)).toBeTruthy();
  expect(source.getTopography).toHaveBeenCalledWith(FILE, "OD");
});

test("opened over a screen that has read the topography, the studio shows the measured cornea at once", async () => {
  const { demo, source, within, studio } = await studioOf(FILE);
  const points = await demo.getTopography(FILE, "OD");
  function WearerBelow() {
    useTopographyRead(FILE, "OD", points);
    return null;
  }
  const { rerender } = render(within(<WearerBelow />));
  rerender(
    within(
      <>
        <WearerBelow />
        {studio}
      </>,
    ),
  );
  expect(screen.getByText(/cornée mesurée/)).toBeTruthy();
  expect(source.getTopography).not.toHaveBeenCalled();
});

// Kept from before or given so by the platform, a keratometry that its fields refuse is nobody's cornea.
test.each<[string, object, string]>([
  ["a K of 12 mm", { kFlat: 12 }, "Kf 12 : valeur attendue entre 5 et 11."],
  ["an eccentricity of 3", { eccentricity: 3 }, "e plat 3 : valeur attendue entre −1,5 et 2."],
])("the studio simulates nothing on %s without a topography, and says why", async (_, measures, why) => {
  const { within } = await studioOf(FILE);
  const { eyes } = await createDemoSource().getFile(FILE);
  const eye = { ...(eyes.find(({ side }) => side === "OD") ?? eyes[0]), ...measures };
  render(within(<StudioScreen ctx={{ side: "OD", eye, title: "Dossier 1" }} />));
  expect(screen.getByText("Simulation impossible sur cette kératométrie")).toBeTruthy();
  expect(screen.getByText(why)).toBeTruthy();
  expect(screen.queryByRole("img")).toBeNull();
});

test("the studio simulates on the measured cornea whatever the file's keratometry", async () => {
  const { demo, within } = await studioOf(FILE);
  const { eyes } = await demo.getFile(FILE);
  const eye = { ...(eyes.find(({ side }) => side === "OD") ?? eyes[0]), kFlat: 12 };
  render(within(<StudioScreen ctx={{ side: "OD", eye, fileId: FILE, title: "Dossier 1" }} />));
  expect(await screen.findByText(/cornée mesurée/)).toBeTruthy();
  expect(screen.queryByText("Simulation impossible sur cette kératométrie")).toBeNull();
});
