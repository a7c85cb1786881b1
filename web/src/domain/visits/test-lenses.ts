import { PARAM } from "@/domain/lens";
import type { FittedLens } from "./eye";

/** A VMX M of these K, M, P and total diameter. */
export const vmxm = (k: number, m: number, p: number, diameter: number): FittedLens => ({
  type: "lens:type:orthok",
  model: "lens:orthok:vmxm",
  parameters: [
    { name: PARAM.kParameter, value: k },
    { name: PARAM.mParameter, value: m },
    { name: PARAM.pParameter, value: p },
    { name: PARAM.totalDiameter, value: diameter },
  ],
});

/** A VMX M made for a cornea of Kf 7,80 that a myopia of −3 D is to be moulded out of. */
export const MYOPIC_VMXM: FittedLens = vmxm(8.3, 3.75, 8.3, 10.6);
