import { useEffect, useRef, useState } from "react";
import type { Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import type { PhoneDataSource } from "./data-source";

/** Undefined while it is read; null when the file has none, or it cannot be read. */
type ReadTopography = Points | null | undefined;

/**
 * One eye's topography in each of these files. Each is read once for as long as the component lives; what the
 * source read of it last is shown meanwhile.
 */
export function useTopographies(
  source: PhoneDataSource,
  fileIds: readonly string[],
  side: Side,
): ReadTopography[] {
  const [known, setKnown] = useState<Record<string, ReadTopography>>({});
  const asked = useRef(new Set<string>());
  const keyOf = (fileId: string) => `${fileId} ${side}`;
  const lastRead = (fileId: string) => source.lastRead?.topography(fileId, side);

  useEffect(() => {
    for (const fileId of fileIds) {
      const key = keyOf(fileId);
      if (asked.current.has(key)) continue;
      asked.current.add(key);
      source
        .getTopography(fileId, side)
        .catch(() => null)
        .then((points) => setKnown((former) => ({ ...former, [key]: points })));
    }
  });

  return fileIds.map((fileId) => (keyOf(fileId) in known ? known[keyOf(fileId)] : lastRead(fileId)));
}
