import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import type { OverRefraction } from "@/domain/follow-up";
import { examine, lensOf } from "@/domain/follow-up/test-support";
import { PowerForm } from "./PowerForm";

const SPHERE = lensOf("rigid:nerio_ds", { baseCurve: 7.8, sphere: -3 });
const none = () => {};

// A spherical lens under −1.75 × 180 needs that cylinder on its front, which it cannot carry.
test.each<[Partial<OverRefraction>, string, boolean]>([
  [{}, "La lentille contrôlée convient : rien à changer.", false],
  [
    { cyl: -1.75, axis: 180 },
    "Aucun changement calculé : la lentille contrôlée n'est pas validée pour autant, suivez les messages ci-dessus.",
    true,
  ],
])("with %o the block of changes reads %s", (overRef, said, warned) => {
  const exam = examine(SPHERE, { overRef, settings: { keratoAxis: 175 } });
  render(<PowerForm exam={exam} remember={none} toControl={none} adjust={none} nightsAllowed={null} />);
  expect(screen.getByText(said)).toBeInTheDocument();
  expect(screen.queryAllByText(/Cylindre −1,75 proposé/)).toHaveLength(warned ? 1 : 0);
});
