import { joinPresent } from "@/domain/text";

/** Joins class names, leaving out the absent ones. */
export const cx = (...names: (string | false | null | undefined)[]): string => joinPresent(names, " ");
