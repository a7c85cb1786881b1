import { createContext } from "react";
import { requiredContext } from "@/core/context";
import type { SimulationSpec } from "@/domain/fluorescein";
import type { Side } from "@/domain/side";
import type { EyeRecord } from "@/domain/visits";
import type { PhoneDataSource } from "./data/data-source";

export type PhoneTab = "wearers" | "photos" | "studio" | "account";

export interface FluoContext {
  side: Side;
  eye: EyeRecord;
  /** The file whose topography gives the cornea. */
  fileId?: string;
  /**
   * The wearer whose file it is: a photo of theirs goes to no other's file, and none of a made-up wearer of the
   * demonstration leaves the phone.
   */
  wearer?: { id: string; name: string; madeUp?: boolean };
  title: string;
  /** Takes the place of the eye's own lens. */
  lens?: SimulationSpec;
  model?: string;
}

export interface TopoContext {
  title: string;
  fileIds: string[];
  fileDates: (string | null | undefined)[];
  fileIndex: number;
  side: Side;
}

export interface PatientContext {
  firstName: string;
  age: number | null;
  side: Side;
  eye: EyeRecord;
  /** The wearer's files up to the one shown, oldest first. */
  fileIds: string[];
}

/** A screen that a stack can hold. Each tab starts with the route of its own name. */
export type Route =
  | { name: PhoneTab }
  | { name: "wearer"; id: string; title: string }
  | ({ name: "topo" } & TopoContext)
  | { name: "fluo"; ctx: FluoContext };

export interface PhoneNavigation {
  source: PhoneDataSource;
  push(route: Route): void;
  pop(): void;
  openPatient(ctx: PatientContext): void;
  signOut(): void;
}

export const [NavigationContext, usePhone] = requiredContext<PhoneNavigation>("usePhone");

/** False in a screen that stays mounted in another tab or under another screen. */
export const OnScreen = createContext(true);
