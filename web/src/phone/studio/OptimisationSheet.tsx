import type { ComponentProps } from "react";
import {
  DEFAULT_ADJUSTMENTS,
  isOrthoK,
  orderChips,
  orderProblems,
  type SimulationSpec,
} from "@/domain/fluorescein";
import { NO_VALUE } from "@/domain/topography";
import { BottomSheet } from "../kit/BottomSheet";
import { Pill, Segmented, Slider } from "../kit/controls";
import { ErrorBanner, Params } from "../kit/pieces";
import type { FitState } from "./useFit";

const LENSES = [
  { value: "trial", label: "Essai" },
  { value: "optimised", label: "Optimisée" },
] as const;

const CORRECTIONS = [
  { key: "central", label: "Central" },
  { key: "periphFlat", label: "Périphérie plate" },
  { key: "periphSteep", label: "Périphérie serrée" },
] as const;

interface OptimisationSheetProps
  extends Pick<ComponentProps<typeof BottomSheet>, "open" | "onOpenChange" | "onHeight"> {
  lens: SimulationSpec;
  fit: FitState;
}

export function OptimisationSheet({ lens, fit, ...sheet }: OptimisationSheetProps) {
  const { adjustments, setAdjustments, optimised, setOptimised, eyeSphere } = fit;
  const chips = orderChips(lens, adjustments, eyeSphere);
  const unmade = orderProblems(lens, adjustments, eyeSphere);
  return (
    <BottomSheet
      {...sheet}
      title="Optimiser"
      peek={
        <Segmented
          label="Lentille montrée"
          options={LENSES}
          value={optimised ? "optimised" : "trial"}
          onChange={(shown) => setOptimised(shown === "optimised")}
        />
      }
    >
      {CORRECTIONS.map(({ key, label }) => (
        <Slider
          key={key}
          label={label}
          signed
          min={-0.5}
          max={0.5}
          step={0.05}
          value={adjustments[key]}
          onChange={(value) => {
            setAdjustments({ ...adjustments, [key]: value });
            setOptimised(true);
          }}
        />
      ))}
      <div className="m-order">
        <h2 className="m-overline">{isOrthoK(lens) ? "Nouveaux paramètres à commander" : "À commander"}</h2>
        {chips.length > 0 ? <Params chips={chips} accent /> : NO_VALUE}
      </div>
      <ErrorBanner
        text={
          unmade.length === 0
            ? null
            : `Paramètres hors fabrication, à ne pas commander : ${unmade.join(" · ")}`
        }
      />
      <Pill onClick={() => setAdjustments(DEFAULT_ADJUSTMENTS)}>Réinitialiser (0 / −0,10 / +0,10)</Pill>
    </BottomSheet>
  );
}
