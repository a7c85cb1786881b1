import { expect, test } from "vitest";
import { type StoryFacts, storyPages } from "./story";

const story = (facts: Partial<StoryFacts>) =>
  storyPages({ firstName: "Inès", age: 11, lens: "orthok", difference: null, ...facts });

test.each<[Partial<StoryFacts>, string]>([
  [{ lens: null }, "cornea vision"],
  [{ lens: "rigid", difference: { centralChange: -1 } }, "cornea lens vision"],
  [{}, "cornea lens night vision"],
  [{ difference: { centralChange: -1 } }, "cornea lens night vision progress"],
])("the pages for %j", (facts, keys) => expect(story(facts).map(({ key }) => key)).toEqual(keys.split(" ")));

test.each([
  [15, "Inès, voici ton œil"],
  [16, "Inès, voici votre œil"],
  [null, "Inès, voici votre œil"],
])("the form of address at %s", (age, kicker) => expect(story({ age })[0].kicker).toBe(kicker));

test.each([
  [-1.26, "Ta cornée s'est aplatie de 1,3 dioptries"],
  [-0.06, "Ta cornée s'est aplatie de 0,1 dioptries"],
  // Told to the tenth, these would read "aplatie de 0,0 dioptries".
  [-0.04, "Avant / après"],
  [0, "Avant / après"],
  [1.2, "Avant / après"],
])("a central change of %s D is told as %s", (centralChange, title) => {
  expect(story({ difference: { centralChange } }).at(-1)?.title).toBe(title);
});

// Each word that gives the form away, familiar or formal; a page says "tu" or "vous", never both.
const FAMILIAR = /\b(tu|ton|ta|tes|Ta|Tes|Tu)\b/;
const FORMAL = /\b(votre|vos|Votre|Vos)\b/;

test.each<StoryFacts["lens"]>(["orthok", "rigid", null])("a %s wearer is spoken to in one form", (lens) => {
  const difference = { centralChange: -1 };
  for (const [age, other] of [
    [11, FORMAL],
    [40, FAMILIAR],
  ] as const) {
    for (const { key, kicker, title, text } of story({ age, lens, difference }))
      expect(`${kicker} ${title} ${text}`, `${key} at ${age}`).not.toMatch(other);
  }
});
