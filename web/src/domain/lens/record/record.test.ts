import { expect, test } from "vitest";
import { listOf } from "../test-support";
import { PARAM, readParameters, withParameters } from "./lens-record";
import { family_of_type, lens_type_label } from "./lens-type";
import { material_and_color_label } from "./material-labels";
import {
  displayed_parameters,
  format_parameter_value,
  parameter_label,
  parameter_step,
} from "./parameter-display";
import { nearly_equal, quarter, round_to_decimals, round_to_step } from "./rounding";

test.each([
  [-0.25, "−0,25"],
  [10.2, "10,2"],
  [10, "10"],
  [-0.001, "0"],
  [true, "Oui"],
  [false, "Non"],
  [null, "—"],
  ["", "—"],
])("the value %j shows as %s", (value, text) => expect(format_parameter_value(value)).toBe(text));

test.each<[Record<string, number>, string]>([
  [{ totalDiameter: 10.6, sphere: 0, mParameter: 0, prism: 1 }, "M 0, OT 10,6"],
  [{ cylinderAxis: 0, cylinder: -1.25 }, "Cyl −1,25, Axe cyl 0"],
  [{ cylinderAxis: 0, cylinder: 0, baseCurve: 7.8 }, "r0 7,8"],
  // A front toric computed without cylinder, as the order sheet has it: no axis either.
  [{ cylinderAxis: 90, cylinder: 0, baseCurve: 7.85 }, "r0 7,85"],
  [{ cylinderAxis: 90, cylinder: -0, baseCurve: 7.85 }, "r0 7,85"],
  [{ cylinderAxis: 90, baseCurve: 7.85 }, "r0 7,85, Axe cyl 90"],
])("%j is displayed as %s", (values, text) => {
  expect(
    displayed_parameters(listOf(values))
      .map(({ label, value }) => `${label} ${value}`)
      .join(", "),
  ).toBe(text);
});

test("what the tables lack is labelled from its key", () => {
  expect(material_and_color_label("rigid_material:color:boston_xo_100", "x:color:BLUE")).toBe(
    "Boston XO (Dk100) Bleu",
  );
  expect(material_and_color_label("rigid_material:foo_bar", null)).toBe("Foo Bar");
  expect(material_and_color_label("", undefined)).toBeNull();
  expect([lens_type_label("lens:type:rigid"), lens_type_label("lens:type:piggy_back")]).toEqual([
    "LRPG",
    "piggy back",
  ]);
  expect([parameter_label("lens:param:other"), parameter_step("other")]).toEqual(["other", 0.01]);
  expect(["soft", "lens:type:orthok", "lens:type:scleral"].map(family_of_type)).toEqual([
    "soft",
    "orthok",
    null,
  ]);
});

test("parameter lists drop malformed entries and keep their order when set", () => {
  expect(readParameters([null, { name: "a", value: "1" }, { name: "b", value: 0 }])).toEqual([
    { name: "b", value: 0 },
  ]);
  const lens = withParameters(
    { parameters: listOf({ sphere: 1, baseCurve: 8 }) },
    { [PARAM.prism]: 2, [PARAM.sphere]: 0 },
  );
  expect(lens.parameters).toEqual(listOf({ sphere: 0, baseCurve: 8, prism: 2 }));
});

test("steps round halves away from zero, quarters round them to even", () => {
  expect(round_to_decimals(round_to_step(7.825, 0.05), 2)).toBe(7.85);
  expect([round_to_step(-0.125, 0.25), round_to_step(-0.125, -0.25), round_to_step(0.1, -0.25)]).toEqual([
    -0.25, -0.25, 0,
  ]);
  expect([0.125, 0.375, -0.125, -0.375, -0.4].map(quarter)).toEqual([0, 0.5, 0, -0.5, -0.5]);
  expect([
    nearly_equal(0.1 + 0.2, 0.3),
    nearly_equal(1, 1 + 1e-14),
    nearly_equal(Infinity, Infinity),
  ]).toEqual([true, false, true]);
});
