/**
 * A wearer, file or follow-up asked of Orvane whose answer was lost may have been made, and one answered without
 * its id was: told as not made, it would be asked for again, and be there twice. The core's reason then begins so.
 */
const MAYBE_MADE = ["Orvane n'a pas répondu :", "Orvane a créé "];

export const UNCONFIRMED_TITLE = "Création non confirmée par Orvane";

/** The title of a creation's failure: `title`, unless the creation may have been made. */
export const creationFailureTitle = (reason: string, title: string): string =>
  MAYBE_MADE.some((start) => reason.startsWith(start)) ? UNCONFIRMED_TITLE : title;
