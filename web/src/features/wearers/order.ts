import type { WearerOrder } from "@/core/commands/wearers";
import { readStoredJson, writeStored } from "@/core/storage";
import { asObject } from "@/domain/json";

export const SORTS = [
  { sort: "recent", label: "Récents", directions: ["Les plus récents d'abord", "Les plus anciens d'abord"] },
  { sort: "name", label: "Nom", directions: ["De A à Z", "De Z à A"] },
  { sort: "age", label: "Âge", directions: ["Les plus jeunes d'abord", "Les plus âgés d'abord"] },
] as const;

const KEY = "wearerOrder";

export function storedOrder(): WearerOrder {
  const stored = asObject(readStoredJson(KEY));
  const known = SORTS.find(({ sort }) => sort === stored.sort);
  return known
    ? { sort: known.sort, reversed: stored.reversed === true }
    : { sort: "recent", reversed: false };
}

export const storeOrder = (order: WearerOrder) => writeStored(KEY, JSON.stringify(order));
