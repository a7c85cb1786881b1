import { type ReactNode, useMemo, useState } from "react";
import { requiredContext } from "@/core/context";
import type { BySide, Side } from "@/domain/side";
import type { MapMode } from "@/domain/topography";

/** What the cornea under a simulated lens is taken from. */
export type FluoSource = "topo" | "kerato";

/** How the fitter wants eyes shown. It holds from one file and one wearer to the next. */
interface EyeViews {
  topoMode: MapMode;
  onTopoMode(mode: MapMode): void;
  fluoSources: BySide<FluoSource>;
  onFluoSource(side: Side, source: FluoSource): void;
}

const [EyeViewsContext, useEyeViews] = requiredContext<EyeViews>("useEyeViews");

export { useEyeViews };

export function EyeViewsProvider({ children }: { children: ReactNode }) {
  const [topoMode, onTopoMode] = useState<MapMode>("axial");
  const [fluoSources, setFluoSources] = useState<BySide<FluoSource>>({ OD: "topo", OG: "topo" });
  const views = useMemo<EyeViews>(
    () => ({
      topoMode,
      onTopoMode,
      fluoSources,
      onFluoSource: (side, source) => setFluoSources((sources) => ({ ...sources, [side]: source })),
    }),
    [topoMode, fluoSources],
  );
  return <EyeViewsContext value={views}>{children}</EyeViewsContext>;
}
