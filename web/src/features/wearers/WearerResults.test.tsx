import { screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { ANNE, renderInDirectory } from "./directory.testing";
import type { View } from "./Toolbar";
import { WearerResults } from "./WearerResults";

test.each<[View, string]>([
  ["cards", "Lentille portée non renseignée"],
  ["list", "Non renseignée"],
])("a wearer without a worn lens reads, in %s, %s for each eye", async (view, missing) => {
  renderInDirectory(<WearerResults view={view} onOpenWearer={() => {}} />, () => [ANNE]);
  expect(await screen.findAllByText(missing, { exact: true })).toHaveLength(2);
});
