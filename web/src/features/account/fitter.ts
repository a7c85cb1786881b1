import { type AuthStatusReply, get_user_preferences } from "@/core/commands/auth";
import { type FitterPreferences, read_fitter_preferences } from "@/domain/lens";
import { joinPresent } from "@/domain/text";

/** The name under which the signed-in user signs. */
export const authorName = ({ displayName, firstName, lastName, username }: AuthStatusReply): string =>
  displayName || joinPresent([firstName, lastName], " ") || username || "Orvane Veltra";

/** The defaults when the platform cannot tell. */
export const loadFitterPreferences = async (): Promise<FitterPreferences> =>
  read_fitter_preferences(await get_user_preferences().catch(() => null));
