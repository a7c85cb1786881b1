import { PARAM } from "@/domain/lens";
import type { FittedLens } from "./eye";

/** A VMX M made for a cornea of Kf 7,80 that a myopia of −3 D is to be moulded out of. */
export const MYOPIC_VMXM: FittedLens = {
  type: "lens:type:orthok",
  model: "lens:orthok:vmxm",
  parameters: [
    { name: PARAM.kParameter, value: 8.3 },
    { name: PARAM.mParameter, value: 3.75 },
    { name: PARAM.pParameter, value: 8.3 },
    { name: PARAM.totalDiameter, value: 10.6 },
  ],
};
