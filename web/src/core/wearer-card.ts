import { asObject, type JsonObject } from "@/domain/json";
import { get_wearer_local_info, set_wearer_local_info } from "./commands/wearers";
import { succeeded } from "./invoke";
import { createQueue } from "./queue";

// Several screens keep members in the one card: in turn, none overwrites another's.
const inTurn = createQueue();

async function read(wearerId: string): Promise<JsonObject> {
  const reply = await get_wearer_local_info(wearerId);
  if (!reply.success) throw "fiche locale illisible";
  return asObject(reply.info);
}

/** The stored card, once the writes under way have ended. Rejects when it cannot be read. */
export const readWearerCard = (wearerId: string): Promise<JsonObject> => inTurn(() => read(wearerId));

/** Writes the members that `change` answers over the stored card. A card that cannot be read is left alone. */
export const rewriteWearerCard = (wearerId: string, change: (card: JsonObject) => JsonObject) =>
  inTurn(async () => {
    const stored = await read(wearerId);
    const card = { ...stored, ...change(stored) };
    await succeeded(set_wearer_local_info(wearerId, card));
    return card;
  });
