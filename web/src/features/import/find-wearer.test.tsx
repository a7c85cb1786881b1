import { expect, test } from "vitest";
import { installFakeCore } from "@/core/testing";
import { groupPatients } from "@/domain/topography";
import { scannedGroup } from "@/domain/topography/test-exams";
import { bearersOf, findWearerOf } from "./find-wearer";

const row = (id: string, lastName: string, firstName: string) => ({
  id,
  lastName,
  firstName,
  birthDate: null,
  lastUpdate: null,
  ownerName: null,
  lastActivity: null,
});

/** The cache's search: lower case, and Ț is none of the letters its key writes without their mark. */
function cacheOf(wearers: ReturnType<typeof row>[]) {
  installFakeCore({
    search_wearers: ({ query }) => ({
      success: true,
      wearers: wearers.filter(({ lastName, firstName }) =>
        `${firstName} ${lastName} | ${lastName} ${firstName}`
          .toLowerCase()
          .includes(String(query).toLowerCase()),
      ),
    }),
  });
}

const patientNamed = (name: string) =>
  groupPatients([scannedGroup("a", name, { topographer: "atlas" })], {
    stateOf: () => ({ status: "pending" }),
  })[0];

test.each([
  // The export writes the name without the mark that the wearer's key keeps.
  ["a wearer whose key keeps a letter that the export leaves bare", [row("1", "Țurcanu", "Bogdan")], "1"],
  // Each may be the patient: neither is proposed, though the longest word finds only the second.
  [
    "namesakes that one word alone tells apart",
    [row("1", "Țurcanu", "Bogdan"), row("2", "Turcanu", "Bogdan")],
    null,
  ],
  ["the only namesake", [row("2", "Turcanu", "Bogdan"), row("3", "Turcanu", "Ion")], "2"],
])("%s", async (_, wearers, expected) => {
  cacheOf(wearers);
  expect((await findWearerOf(patientNamed("TURCANU Bogdan")))?.id ?? null).toBe(expected);
});

test("the wearers that an exam's name may be are those that bear it, whatever the letters their key keeps", async () => {
  cacheOf([row("1", "Țurcanu", "Bogdan"), row("2", "Turcanu", "Bogdan"), row("3", "Turcanu", "Ion")]);
  expect((await bearersOf(patientNamed("TURCANU Bogdan"))).map(({ id }) => id).sort()).toEqual(["1", "2"]);
  expect(await bearersOf(patientNamed(""))).toEqual([]);
});
