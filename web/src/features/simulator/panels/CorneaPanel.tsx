import type { ConicCornea, MeasuredCornea } from "@/domain/fluorescein";
import { k_order_problem, MEASURE_FIELDS } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { Notice } from "@/ui/Notice";
import { Segmented } from "@/ui/Segmented";
import { binder, Fields, Group, Hint, NumberBox } from "./controls";

export type CorneaSource = "topo" | "kerato";

interface CorneaPanelProps {
  cornea: ConicCornea;
  /** The cornea before the ortho-K lens moulded this one, on which lenses are proposed. */
  untreated: ConicCornea | null;
  onChange: (change: Partial<ConicCornea>) => void;
  measured: MeasuredCornea | null;
  loading: boolean;
  source: CorneaSource;
  onSource: (source: CorneaSource) => void;
}

const FIELDS = [
  { key: "kFlat", label: "Kf", bounds: MEASURE_FIELDS.kFlat, step: 0.01 },
  { key: "kSteep", label: "Ks", bounds: MEASURE_FIELDS.kSteep, step: 0.01 },
  { key: "axisFlat", label: "Axe", bounds: MEASURE_FIELDS.keratometryAxis, step: 1 },
  { key: "excFlat", label: "e f", bounds: MEASURE_FIELDS.eccentricity, step: 0.05 },
  { key: "excSteep", label: "e s", bounds: MEASURE_FIELDS.steepEccentricity, step: 0.05 },
] as const;

function describe({ meridianCount, minCoverage, apex }: MeasuredCornea): string {
  const apexDistance = apex ? Math.hypot(apex.x, apex.y) : 0;
  return (
    `Surface reconstruite depuis ${meridianCount} méridiens mesurés. ` +
    `Zone mesurée : Ø ${formatNumber(2 * minCoverage, 1)} mm (pointillés) — au-delà, extrapolation conique.` +
    (apexDistance > 0.1 ? ` Apex (point orange) décentré de ${formatNumber(apexDistance)} mm.` : "")
  );
}

function untreatedText({ kFlat, kSteep, axisFlat }: ConicCornea): string {
  const radii = `Kf ${formatNumber(kFlat)} / Ks ${formatNumber(kSteep)} mm à ${Math.round(axisFlat)}°`;
  return `Lentilles proposées sur la cornée d'avant l'ortho-K (premier dossier) : ${radii}.`;
}

export function CorneaPanel(props: CorneaPanelProps) {
  const { cornea, untreated, onChange, measured, loading, source, onSource } = props;
  const bind = binder(cornea, onChange);
  const problem = k_order_problem(cornea);
  const sources = [
    { value: "topo", label: loading ? "Topographie…" : "Topographie mesurée", disabled: !measured },
    { value: "kerato", label: "Kératométrie" },
  ] as const;
  return (
    <Group title="Cornée">
      {(measured || loading) && (
        <Segmented label="Cornée simulée" size="sm" options={sources} value={source} onChange={onSource} />
      )}
      {measured && source === "topo" ? (
        <Hint>{describe(measured)}</Hint>
      ) : (
        <>
          <Fields>
            {FIELDS.map(({ key, label, bounds: { min, max }, step }) => (
              <NumberBox key={key} label={label} min={min} max={max} step={step} {...bind(key)} />
            ))}
          </Fields>
          {problem && (
            <Notice tone="warning" icon={null}>
              ⚠ {problem}
            </Notice>
          )}
        </>
      )}
      {untreated && <Hint>{untreatedText(untreated)}</Hint>}
    </Group>
  );
}
