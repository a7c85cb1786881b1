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

test("a cornea that has steepened is not said to have flattened", () => {
  expect(story({ difference: { centralChange: 1.2 } }).at(-1)?.title).toBe("Avant / après");
});
