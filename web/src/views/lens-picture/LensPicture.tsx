import { family_badge, model_picture, type PictureKey } from "@/domain/lens";
import { cx } from "@/ui/cx";
import styles from "./LensPicture.module.css";

/** A lens seen from the front: its zones out to the edge, and what sets the design apart. */
interface Drawing {
  /** Outer radius of each zone, the edge being 1. */
  zones: readonly number[];
  /** The marks of a lens that must not turn: on the horizontal, and on the vertical too for a bitoric. */
  marks?: "toric" | "bitoric";
  /** A central zone for near vision. */
  near?: boolean;
  /** A periphery flatter on one meridian than on the other. */
  toricPeriphery?: boolean;
}

const REVERSE = [0.42, 0.58, 0.86, 1];
const HYPEROPIC = [0.3, 0.55, 0.86, 1];
const DOUBLE_REVERSE = [0.3, 0.42, 0.58, 0.86, 1];
const ASPHERIC = [0.74, 0.9, 1];
const MULTICURVE = [0.68, 0.8, 0.9, 1];

const DRAWINGS: Readonly<Record<PictureKey, Drawing>> = {
  vmxm: { zones: REVERSE },
  vodo: { zones: REVERSE, marks: "toric" },
  "vmxm-near": { zones: REVERSE, near: true },
  "vodo-near": { zones: REVERSE, marks: "toric", near: true },
  vmxh: { zones: HYPEROPIC },
  vmxht: { zones: HYPEROPIC, marks: "toric" },
  "vmxh-near": { zones: HYPEROPIC, near: true },
  "vmxht-near": { zones: HYPEROPIC, marks: "toric", near: true },
  "vmx-duruzuzodo-sph": { zones: DOUBLE_REVERSE },
  "vmx-duruzuzodo-te": { zones: DOUBLE_REVERSE, marks: "toric" },
  "nerio-vantor": { zones: MULTICURVE },
  "nerio-zymora": { zones: [0.3, ...MULTICURVE] },
  "nerio-as-xl": { zones: ASPHERIC },
  "nerio-as-ti": { zones: ASPHERIC, marks: "toric" },
  "nerio-as-dt": { zones: ASPHERIC, toricPeriphery: true },
  "nerio-bito": { zones: ASPHERIC, marks: "bitoric" },
  "nerio-ds": { zones: MULTICURVE },
  "solance-prog": { zones: [0.32, ...ASPHERIC], near: true },
  torvek: { zones: [0.5, ...ASPHERIC], near: true },
};

const RADIUS = 46;

function Marks({ kind }: { kind: "toric" | "bitoric" }) {
  const angles = kind === "bitoric" ? [0, 90, 180, 270] : [0, 180];
  return angles.map((angle) => (
    <line
      key={angle}
      className={styles.mark}
      x1={RADIUS - 3}
      x2={RADIUS - 12}
      transform={`rotate(${angle})`}
    />
  ));
}

interface LensPictureProps {
  model: string | null | undefined;
  /** Pixels. */
  size: number;
  className?: string;
}

/** Our drawing of a model's design, in the colour of its family. Nothing for a model that has none. */
export function LensPicture({ model, size, className }: LensPictureProps) {
  const picture = model_picture(model);
  if (!picture) return null;
  const { zones, marks, near, toricPeriphery } = DRAWINGS[picture.key];
  const outerFirst = [...zones].reverse();
  return (
    <svg
      className={cx(styles.picture, className)}
      style={{ color: family_badge(model).color }}
      viewBox="-50 -50 100 100"
      width={size}
      height={size}
      role="img"
    >
      <title>{picture.caption}</title>
      {outerFirst.map((zone, index) =>
        toricPeriphery && index === 1 ? (
          <ellipse key={zone} className={styles.zone} rx={zone * RADIUS} ry={(zone - 0.06) * RADIUS} />
        ) : (
          <circle key={zone} className={styles.zone} r={zone * RADIUS} />
        ),
      )}
      {near && <circle className={styles.near} r={0.16 * RADIUS} />}
      {marks && <Marks kind={marks} />}
    </svg>
  );
}
