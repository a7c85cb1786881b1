import { expect, test } from "vitest";
import { namedFonts, typeSpecimenSteps } from "./type-specimen";

const STYLE = `
  .title { font-size: 23px; font-weight: 600; }
  .note { font-size: var(--text-sm); font-weight: 300; }
  .big { font-size: 1.5rem; }
  @media (max-width: 500px) { .small { font-size: 11.5px; font-weight: 500; } }
  .inner { font-size: 0.9em; }
  .half { font-size: 50%; }
  .same { font-size: inherit; font-weight: inherit; }
  .gone { font-size: 0; }
`;

test("the specimen holds each absolute size the sheets name, in each weight they name, and the body's", () => {
  const style = document.createElement("style");
  style.textContent = STYLE;
  document.head.append(style);
  const { sizes, weights } = namedFonts();
  expect(sizes.sort()).toEqual(["1.5rem", "11.5px", "23px", "var(--text-sm)"]);
  expect(weights.sort()).toEqual(["300", "400", "500", "600"]);
  // Sixteen lines, twelve at a time, each step leaving the page as it was.
  const steps = typeSpecimenSteps();
  expect(steps).toHaveLength(2);
  for (const step of steps) step();
  expect(document.body.childElementCount).toBe(0);
  style.remove();
});
