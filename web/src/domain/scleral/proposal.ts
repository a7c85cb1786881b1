import type { OrderLens } from "./lens";
import type { ScleralEye } from "./record";

export const SOURCES = {
  guide: "Guide d'adaptation Norvel",
  training: "Formation Norvel",
  team: "Récap équipe",
} as const;

export interface Advice {
  id: string;
  level: "priority" | "action" | "info" | "ok";
  title: string;
  detail: string;
  source?: string;
}

export interface Proposal {
  /** In the order in which to follow it. */
  advice: Advice[];
  lens: OrderLens;
  /** The reference of a trial lens to put on before going any further. */
  retrial: string | null;
}

/** Reads the eye, and adds its advice and its changes of the lens to the proposal under way. */
export type Rule = (eye: ScleralEye, proposal: Proposal) => void;
