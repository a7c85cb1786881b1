/** The first `limit` characters. Characters are code points, so no surrogate pair is split. */
export const takeChars = (text: string, limit: number): string => [...text].slice(0, limit).join("");

// Only the first letter: a unit such as "D" further on keeps its case.
export const lowerFirst = (text: string): string => text.charAt(0).toLowerCase() + text.slice(1);

export const charCount = (text: string): number => [...text].length;

/** "4 012 caractères : 4 000 au plus" for a text longer than `limit` characters. Null within it. */
export function lengthProblem(text: string, limit: number): string | null {
  const count = charCount(text);
  const shown = (value: number) => value.toLocaleString("fr-FR");
  return count > limit ? `${shown(count)} caractères : ${shown(limit)} au plus` : null;
}

export const stripAccents = (text: string): string => text.normalize("NFD").replace(/\p{M}/gu, "");

/** A text as searches compare it: no accents, lower case. */
export const foldForSearch = (text: string): string => stripAccents(text).toLowerCase();

/** Only the letters a to z of a folded text: "D'Haÿ" gives "dhay". */
export const foldLetters = (text: string): string => foldForSearch(text).replace(/[^a-z]/g, "");

/** "1 dossier", "3 dossiers". French keeps the singular for zero. */
export const countLabel = (count: number, singular: string, plural = `${singular}s`): string =>
  `${count} ${count > 1 ? plural : singular}`;

/** Joins the parts that are neither missing nor empty. */
export const joinPresent = (
  parts: readonly (string | null | undefined | false)[],
  separator = " · ",
): string => parts.filter(Boolean).join(separator);
