import { type Day, parseDate } from "../dates";
import { charCount, foldForSearch, joinPresent, takeChars } from "../text";
import type { Wearer } from "../wearers/wearer";

/** Applied to every free text that leaves the workstation, before it is cut. */
export type Mask = (text: string) => string;

export const NO_MASK: Mask = (text) => text;

function initialOf(name: string): string {
  const letter = takeChars(name.trim().normalize(), 1);
  return letter && `${letter.toUpperCase()}.`;
}

const CAPITALISED_WORD = /\p{Lu}[\p{L}\p{M}'’]*(?:-[\p{L}\p{M}'’]+)*/gu;

const ELIDED = /^(\p{L}+['’])(\p{Lu}.*)$/u;

/**
 * How a name compares: "N'Diaye" is also written "NDIAYE", and "Lætitia" "Laetitia", so the apostrophes and the
 * ligatures of a name count for nothing.
 */
const reduced = (word: string) =>
  foldForSearch(word).replace(/['’]/g, "").replaceAll("æ", "ae").replaceAll("œ", "oe");

/** Replaces the wearer's names by initials. A word in lower case is left alone: it may be a common one. */
export function mask_names(firstName: string | null, lastName: string | null): Mask {
  // "Le Goff" is also written "Legoff", and "Marie-Claire" "Marieclaire".
  const parts = [firstName ?? "", lastName ?? ""].flatMap((name) => {
    const joined = (text: string) => text.replace(/[\s-]+/g, "");
    return [name.trim(), joined(name), ...name.split("-").map(joined), ...name.split(/[\s-]+/)];
  });
  // "D'Haÿ" is also written "d'Haÿ", where only "Haÿ" stands out as a name.
  const names = [...parts, ...parts.map((part) => part.split(/['’]/).slice(1).join("'"))];
  const masked = new Set(names.map(reduced).filter((name) => charCount(name) >= 2));
  const isName = (word: string) => /^\p{Lu}/u.test(word) && masked.has(reduced(word));
  const maskPart = (part: string) => {
    if (isName(part)) return initialOf(part);
    // "Qu'Éloïse" at the head of a sentence: the name behind an elided word.
    const [, elided, rest] = part.match(ELIDED) ?? [];
    return elided && isName(rest) ? `${elided}${initialOf(rest)}` : part;
  };
  const maskParts = (word: string) => word.split("-").map(maskPart).join("-");
  return (text) =>
    text.replace(CAPITALISED_WORD, (word) => (isName(word) ? initialOf(word) : maskParts(word)));
}

/** "L. B. · 2015": all that the support learns of a wearer whose name is withheld. */
export function wearerLabel({ firstName, lastName, birthDate }: Omit<Wearer, "id">): string {
  const initials = joinPresent([initialOf(firstName ?? ""), initialOf(lastName ?? "")], " ");
  return joinPresent([initials || "Porteur", birthDate?.match(/(?<!\d)(19|20)\d\d(?!\d)/)?.[0]]);
}

/** Null unless the text begins with a real day, in ISO or in French order. */
export function birthDay(birthDate: string | null | undefined): Day | null {
  const day = birthDate?.replace(/^(\d\d)\/(\d\d)\/(\d{4})/, "$3-$2-$1").match(/^\d{4}-\d\d-\d\d/)?.[0];
  return day && parseDate(day) ? day : null;
}
