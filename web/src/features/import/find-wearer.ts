import { search_wearers } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import { type Patient, wearerMatcher } from "@/domain/topography";
import type { WearerSearchRow } from "@/domain/wearers/wearer";

/** A search of the cache stops at this many wearers. */
const SEARCH_LIMIT = 50;

/** The cached wearer that a patient is, or null when there is none or more than one. */
export async function findWearerOf(patient: Patient): Promise<WearerSearchRow | null> {
  if (patient.tokens.length === 0) return null;
  // One word finds the wearer however the export orders and punctuates the name.
  const longestWord = patient.tokens.reduce((longest, word) =>
    word.length > longest.length ? word : longest,
  );
  const { wearers } = await succeeded(search_wearers(longestWord));
  const namesakes =
    wearers.length < SEARCH_LIMIT ? wearers : (await succeeded(search_wearers(patient.displayName))).wearers;
  return wearerMatcher(namesakes)(patient);
}
