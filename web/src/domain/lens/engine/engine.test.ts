import { expect, test } from "vitest";
import { abacus_lookup, abacus_lookup_bounded, linear_interpolator } from "./abacus";
import { eye_from_measures } from "./eye";
import { LensComputation } from "./lens-computation";
import { NO_VALUE, type Rule, ruleIn } from "./rule";

/** a → hidden → b → c, where a is the eye's sphere and each link adds 1. */
function chain(replaced: Record<string, Rule> = {}) {
  const next = (name: string): Rule => ({ dependsOn: [name], compute: ({ value }) => value(name) + 1 });
  const a: Rule = { step: 0.25, compute: ({ eye }) => eye.sphere ?? Number.NaN };
  const rules = { a, hidden: next("a"), b: next("hidden"), c: next("b"), ...replaced };
  return new LensComputation({
    mainParameters: ["c", "b", "a"],
    publicSecondaryParameters: [],
    tavrelisSecondaryParameters: [],
    parametersToCompute: ["c", "b", "a"],
    createRule: (name) => ruleIn(rules, name),
  });
}

const eye = { sphere: 1.1 };
const text = (list: { name: string; value: number }[]) =>
  list.map(({ name, value }) => name + value).join(" ");

test("rules see the rounded values of what they depend on", () => {
  const computation = chain();
  expect(text(computation.computeDependencies({ eye }))).toBe("c4 b3 a1");
  expect([computation.raw("a"), computation.optional("z")]).toEqual([1.1, undefined]);
  expect(() => computation.value("z")).toThrow("Paramètre z absent du calcul");
});

test("a fixed parameter holds against other fixed ones, but not against the last change", () => {
  expect(text(chain().computeDependencies({ eye, params: { b: 10, a: 2, hidden: 99 } }))).toBe("c11");
  const edited = chain().computeDependencies(
    { eye, params: { a: 2, b: 10, c: 0 } },
    {},
    { lastUpdated: { name: "a", value: 5 } },
  );
  expect(text(edited)).toBe("c8 b7");
});

test("a rule without a value leaves its parameter alone", () => {
  const silent = { b: { dependsOn: ["a"], compute: () => NO_VALUE } };
  expect(text(chain(silent).computeDependencies({ eye }))).toBe("c1 b0 a1");
  expect(
    text(
      chain(silent).computeDependencies(
        { eye, params: { b: 7 } },
        {},
        { lastUpdated: { name: "a", value: 5 } },
      ),
    ),
  ).toBe("c8 b7");
});

test("failures name the node, which is computed again on the next call", () => {
  const computation = chain();
  expect(() => computation.computeDependencies({ eye: {} })).toThrow(
    expect.objectContaining({ message: "a : RawValue is NaN!", status: 500 }),
  );
  expect(text(computation.computeDependencies({ eye }))).toBe("c4 b3 a1");
  expect(() => chain({ a: { dependsOn: ["z"], compute: () => 0 } }).computeDependencies({ eye })).toThrow(
    "Can't create unknown parameter z.",
  );
});

test("an abacus knows its keys to the hundredth and nothing between them", () => {
  const table = [
    [6.4, 1],
    [6.45, 2],
  ] as const;
  const notFound = expect.objectContaining({ message: "Value not found in abacus!", status: 422 });
  expect(abacus_lookup(table, 6.449999)).toBe(2);
  expect(() => abacus_lookup(table, 6.43)).toThrow(notFound);
  expect([6, 6.4, 7].map((x) => abacus_lookup_bounded(table, x, -1, 9))).toEqual([-1, 1, 9]);
  expect(() => abacus_lookup_bounded(table, 6.43, -1, 9)).toThrow(notFound);
});

test("an interpolator sorts its points and extends its end segments", () => {
  const line = linear_interpolator([8, 7.5, 8.5], [-1, -0.6, -1.3]);
  expect([7, 7.75, 8.5, 9].map(line)).toEqual([-0.2, -0.8, -1.3, -1.6].map((y) => expect.closeTo(y, 9)));
  expect(() => linear_interpolator([1], [1])).toThrow("au moins deux points");
});

test("the engine's eye has a minus cylinder and only the measures that exist", () => {
  expect(
    eye_from_measures({
      sphere: -3,
      cylinder: 1.5,
      axis: 100,
      addition: 0,
      eccentricity: 0.4,
      palpebralTonus: "weak",
    }),
  ).toEqual({
    sphere: -1.5,
    cylinder: -1.5,
    refractionAxis: 10,
    vertexDistance: 12,
    eccentricity: 0.4,
    steepEccentricity: 0.4,
    keratometryAxis: 0,
    myopiaControl: false,
    palpebralTonus: "palpebral_tonus:weak",
  });
});
