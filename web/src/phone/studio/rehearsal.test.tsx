import { expect, test, vi } from "vitest";
import * as fluorescein from "@/domain/fluorescein";
import { pictureRehearsal } from "./rehearsal";

test("the rehearsal draws a lens card, then the studio's lens on a measured cornea, as a wearer's file does", async () => {
  const simulate = vi.spyOn(fluorescein, "simulate");
  const corneas = vi.spyOn(fluorescein, "cornea_from_points");
  for (const step of pictureRehearsal(390)) await step();
  // A step that failed would end the rehearsal quietly: each is run here to its end.
  const measured = corneas.mock.results.at(-1)?.value;
  expect(measured).toMatchObject({ meridianCount: 32 });
  const [card, ...others] = simulate.mock.calls;
  expect(card[1]).not.toBe(measured.sag);
  expect(others.map(([lens, cornea]) => [lens, cornea === measured.sag])).toContainEqual([card[0], true]);
});
