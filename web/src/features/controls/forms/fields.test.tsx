import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test } from "vitest";
import { examine, lensOf } from "@/domain/follow-up/test-support";
import { DepthRow, KeratoAxisRow } from "./fields";
import { PowerForm } from "./PowerForm";

function Harness({ seen }: { seen: number[] }) {
  const [axis, setAxis] = useState(175);
  return (
    <KeratoAxisRow
      value={axis}
      onChange={(next) => {
        seen.push(next);
        setAxis(next);
      }}
    />
  );
}

// Emptied, the axis is 0 to the rules, but the field keeps nothing before the digits typed next.
test.each([
  ["90", "90", [0, 9, 90]],
  ["400", "400", [0, 4, 40, 175]],
])("an emptied axis typed %s reads %s", async (typed, shown, seen) => {
  const given: number[] = [];
  render(<Harness seen={given} />);
  const field = screen.getByLabelText("axe kérato");
  await userEvent.clear(field);
  expect(field).toHaveValue("");
  await userEvent.type(field, typed);
  expect(field).toHaveValue(shown);
  // 400 is refused and never handed on: the rules get back the axis they had before the typing.
  expect(given).toEqual(seen);
  fireEvent.blur(field);
  expect(field).toHaveValue(shown);
});

// A depth of 5 mm went to the rules, which asked for a base curve 5 mm flatter.
test.each(["5", "1,05"])("a fluorescein depth of %s mm is refused and never reaches the rules", (typed) => {
  const given: number[] = [];
  render(<DepthRow label="Valeur (mm)" value={0.05} onChange={(depth) => given.push(depth)} />);
  const field = screen.getByLabelText("Valeur (mm)");
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(field.parentElement).toHaveTextContent("Entre 0,00 et 1,00");
  expect(given).toEqual([]);
});

test("a depth beyond the field's range, stored before the field refused it, shows refused", () => {
  render(<DepthRow label="Valeur (mm)" value={1.5} onChange={() => {}} />);
  const field = screen.getByLabelText("Valeur (mm)");
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(field.parentElement).toHaveTextContent("Entre 0,00 et 1,00");
});

// Axes and the turn of a lens's marks are read in whole degrees, powers to the hundredth, as they are ordered.
test.each([
  ["axe kérato", "12,5", "Pas un nombre entier"],
  ["axe", "92,5", "Pas un nombre entier"],
  ["angle (°)", "7,5", "Pas un nombre entier"],
  ["sphère", "-0,125", "2 décimales au plus"],
])("the rigid power step refuses %s %s, and hands on nothing", (name, typed, reason) => {
  const given: unknown[] = [];
  const toric = lensOf("rigid:nerio_ds_te", { baseCurve: 7.8, sphere: -3, cylinder: -1, cylinderAxis: 10 });
  render(
    <PowerForm
      exam={examine(toric)}
      remember={(answer) => given.push(answer)}
      toControl={(patch) => given.push(patch)}
      adjust={(setting) => given.push(setting)}
      nightsAllowed={null}
    />,
  );
  const field = screen.getByLabelText(name);
  fireEvent.change(field, { target: { value: typed } });
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(field.parentElement).toHaveTextContent(reason);
  expect(given).toEqual([]);
});
