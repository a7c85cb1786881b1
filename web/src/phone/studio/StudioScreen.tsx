import "./studio.css";
import { useMemo, useState } from "react";
import { type SimulationSpec, specTitle } from "@/domain/fluorescein";
import { model_label } from "@/domain/lens";
import { clamp } from "@/domain/numbers";
import { Pill, Segmented } from "../kit/controls";
import { Empty, ErrorBanner, EyeTag } from "../kit/pieces";
import { NAVBAR_HEIGHT, Screen } from "../kit/Screen";
import { useViewport } from "../kit/useViewport";
import type { FluoContext } from "../navigation";
import { feedback } from "../shell/feedback";
import { hvidOf, lensOf } from "./eye-model";
import { OptimisationSheet } from "./OptimisationSheet";
import { AlignPanel, CapturePanel, ComparePanel, type CompareSettings, SendPanel } from "./PhotoPanels";
import type { Comparison } from "./paint-comparison";
import { SimulationPanel } from "./SimulationPanel";
import { StudioCanvas } from "./StudioCanvas";
import { type FitState, isDrawn, useFit } from "./useFit";
import { useRealPhoto } from "./useRealPhoto";

type Mode = "sim" | "photo" | "compare";

const TABBAR_HEIGHT = 58;
const LEGEND_HEIGHT = 36;
const SIMULATED =
  "La fluo se simule pour les 10 ortho-K et les 23 rigides que Orvane calcule (NERIO Vantor, NERIO Zymora, NERIO AS, NERIO DS, TORVEK, Solance Prog).";

/** One eye's simulated fluorescein picture, and the real one beside it. */
export function StudioScreen({ ctx }: { ctx: FluoContext }) {
  const lens = useMemo(() => ctx.lens ?? lensOf(ctx.eye), [ctx]);
  if (lens) return <Studio lens={lens} ctx={ctx} />;
  const found = ctx.model
    ? `Lentille de ce dossier : ${model_label(ctx.model)}.`
    : "Aucune lentille sur ce dossier.";
  return (
    <Screen dark title={ctx.title}>
      <Empty
        icon={<EyeTag side={ctx.side} large />}
        title="Simulation non disponible"
        hint={`${SIMULATED} ${found}`}
      />
    </Screen>
  );
}

function corneaText({ readingTopography, measured }: FitState): string {
  if (readingTopography) return "lecture de la topographie…";
  return measured ? "cornée mesurée" : "kératométrie";
}

/** The side of the studio's picture, with no sheet open, on a screen this wide. */
export const studioPictureSize = (viewportWidth: number): number => Math.min(viewportWidth - 24, 440);

/** As wide as the page, or what an open sheet of this height leaves. */
function useCanvasSize(sheetHeight: number | null): number {
  const { width, height } = useViewport();
  const full = studioPictureSize(width);
  return sheetHeight === null
    ? full
    : clamp(height - sheetHeight - NAVBAR_HEIGHT - TABBAR_HEIGHT - LEGEND_HEIGHT, 170, full);
}

function Studio({ lens, ctx }: { lens: SimulationSpec; ctx: FluoContext }) {
  const fit = useFit(lens, ctx);
  const [mode, setMode] = useState<Mode>("sim");
  const [sheetOpen, setSheetOpen] = useState(false);
  const [sheetHeight, setSheetHeight] = useState(0);
  const [compare, setCompare] = useState<CompareSettings>({ mode: "split", split: 0.5, opacity: 0.5 });
  const { photo, error, picker, change } = useRealPhoto(() => show("photo"));
  const optimising = mode === "sim" && sheetOpen;
  const size = useCanvasSize(optimising ? sheetHeight : null);
  const hvid = hvidOf(ctx.eye);

  const comparison = useMemo((): Comparison | null => {
    if (!photo || mode === "sim") return null;
    return { ...compare, photo, mode: mode === "photo" ? mode : compare.mode };
  }, [photo, mode, compare]);

  function show(next: Mode) {
    fit.setBlinking(false);
    setMode(next);
  }

  function validateAlignment() {
    feedback.success();
    change(() => ({ aligned: true }));
    show("compare");
  }

  const modes = [
    { value: "sim", label: "Simulation" },
    { value: "photo", label: "Photo réelle" },
    { value: "compare", label: "Comparer", disabled: !photo?.aligned },
  ] as const;

  return (
    <Screen
      dark
      title={
        <>
          <EyeTag side={ctx.side} /> {specTitle(lens)}
        </>
      }
      actions={
        fit.hasTopography && (
          <Pill on={fit.useTopography} onClick={() => fit.setUseTopography(!fit.useTopography)}>
            {fit.useTopography ? "Topo" : "Kérato"}
          </Pill>
        )
      }
      footer={
        mode === "sim" && (
          <OptimisationSheet
            lens={lens}
            fit={fit}
            open={sheetOpen}
            onOpenChange={setSheetOpen}
            onHeight={setSheetHeight}
          />
        )
      }
    >
      {!optimising && (
        <>
          <p className="m-note">
            {ctx.title} · {corneaText(fit)}
          </p>
          <Segmented label="Affichage" options={modes} value={mode} onChange={show} />
        </>
      )}
      {mode === "photo" && !photo ? (
        <CapturePanel picker={picker} />
      ) : !isDrawn(fit) ? (
        <Empty
          icon={<EyeTag side={ctx.side} large />}
          title="Simulation impossible sur cette kératométrie"
          hint={`${fit.refused}.`}
        />
      ) : (
        <StudioCanvas
          fit={fit}
          hvid={hvid}
          size={size}
          comparison={comparison}
          alignGuide={mode === "photo" && !photo?.aligned}
          onMovePhoto={(move) => change(({ transform }) => ({ transform: move(transform) }))}
          onSplit={(split) => setCompare({ ...compare, split })}
        />
      )}
      {mode === "sim" && isDrawn(fit) && <SimulationPanel lens={lens} fit={fit} hvid={hvid} />}
      {mode === "photo" && <ErrorBanner text={error} />}
      {mode === "photo" && photo && (
        <AlignPanel
          aligned={photo.aligned}
          onRetake={picker.openCamera}
          onValidate={validateAlignment}
          onRealign={() => change(() => ({ aligned: false }))}
          onCompare={() => show("compare")}
        />
      )}
      {mode === "compare" && <ComparePanel settings={compare} onChange={setCompare} />}
      {mode !== "sim" && photo && (
        <SendPanel
          photo={photo}
          side={ctx.side}
          wearer={ctx.wearer}
          onQueued={(sentId) => change(() => ({ sentId }))}
        />
      )}
      {picker.inputs}
    </Screen>
  );
}
