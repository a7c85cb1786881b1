import { useMemo } from "react";
import { CENTRED, keratometryCornea, type Offset, type SimulationSpec, simulate } from "@/domain/fluorescein";
import type { EyeRecord } from "@/domain/visits";
import { FluoCanvas } from "@/views/fluorescein";
import { corneaOf, hvidOf } from "./eye-model";

interface FluoMiniatureProps {
  lens: SimulationSpec;
  eye: EyeRecord;
  /** In CSS pixels. */
  size: number;
  /** In mm. */
  viewRadius: number;
  offset?: Offset;
}

/** A round picture of a lens on the cornea of the eye's keratometry. */
export function FluoMiniature({ lens, eye, size, viewRadius, offset = CENTRED }: FluoMiniatureProps) {
  const cornea = useMemo(() => keratometryCornea(corneaOf(eye)), [eye]);
  const map = useMemo(() => simulate(lens, cornea, offset, "draft"), [lens, cornea, offset]);
  return (
    <FluoCanvas
      map={map}
      frame={{ size, scale: size / 2 / viewRadius }}
      hvid={hvidOf(eye)}
      guides={false}
      style={{ borderRadius: "50%", flex: "none" }}
    />
  );
}
