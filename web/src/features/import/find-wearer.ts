import { search_wearers } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import { bearsNameOf, type Patient, wearerMatcher } from "@/domain/topography";
import type { WearerSearchRow } from "@/domain/wearers/wearer";

/** A search of the cache stops at this many wearers. */
const SEARCH_LIMIT = 50;

/**
 * The cached wearers whose name may be the patient's. One word finds the wearer however the export orders and
 * punctuates the name. Every word is searched: the cache's key keeps letters that an export writes without
 * their mark (Ț, ğ), so that a word may miss the wearer, or a namesake of theirs, whom another word finds.
 */
export async function namesakesOf(patient: Patient): Promise<WearerSearchRow[]> {
  const replies = await Promise.all(
    [...new Set(patient.tokens)].map(async (word) => (await succeeded(search_wearers(word))).wearers),
  );
  if (replies.some((wearers) => wearers.length >= SEARCH_LIMIT))
    replies.push((await succeeded(search_wearers(patient.displayName))).wearers);
  return [...new Map(replies.flat().map((wearer) => [wearer.id, wearer])).values()];
}

/** The cached wearers that bear the patient's name, with no birth date to tell them apart from the patient. */
export async function bearersOf(patient: Patient): Promise<WearerSearchRow[]> {
  if (patient.tokens.length === 0) return [];
  return (await namesakesOf(patient)).filter((wearer) => bearsNameOf(patient, wearer));
}

/** The cached wearer that a patient is, or null when there is none or more than one. */
export async function findWearerOf(patient: Patient): Promise<WearerSearchRow | null> {
  if (patient.tokens.length === 0) return null;
  return wearerMatcher(await namesakesOf(patient))(patient);
}
