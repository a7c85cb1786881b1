import { clamp, toRadians } from "@/domain/numbers";
import styles from "./RotationView.module.css";

const TITLE = "Vue de l'examinateur : repères de la lentille par rapport à l'horizontale (0°–180°)";
const LENS = 44;
const ARC = 50;
const SCALE = 55;
const TICKS = Array.from({ length: 36 }, (_, index) => index * 10);

function tickLength(degrees: number): number {
  if (degrees % 90 === 0) return 7;
  return degrees % 30 === 0 ? 5 : 3;
}

function arcTo(angle: number): string {
  const [x, y] = [Math.cos, Math.sin].map((along) => ARC * along(toRadians(angle)));
  return `M ${ARC} 0 A ${ARC} ${ARC} 0 0 ${angle > 0 ? 1 : 0} ${x} ${y}`;
}

/** A toric lens and its two marks, turned by this many degrees. */
export function RotationView({ clockwise }: { clockwise: number }) {
  const angle = clamp(clockwise, -180, 180);
  return (
    <figure className={styles.view}>
      <svg viewBox="-92 -78 184 144" role="img">
        <title>{TITLE}</title>
        <g className={styles.lens} style={{ transform: `rotate(${angle}deg)` }}>
          <circle r={LENS} />
          <circle r={0.68 * LENS} />
          <path d={`M ${-LENS + 3} 0 h 11 M ${LENS - 3} 0 h -11`} />
        </g>
        <g className={styles.scale}>
          {TICKS.map((degrees) => (
            <line
              key={degrees}
              x1={SCALE}
              x2={SCALE + tickLength(degrees)}
              transform={`rotate(${degrees})`}
            />
          ))}
          <line x1={-SCALE} x2={SCALE} strokeDasharray="3 3" />
        </g>
        {Math.abs(angle) >= 1 && <path className={styles.arc} d={arcTo(angle)} />}
        <text x={72} y={3}>
          0°
        </text>
        <text x={-77} y={3}>
          180°
        </text>
        <text y={-67}>90°</text>
      </svg>
      <figcaption>
        {angle === 0
          ? "Repères à l'horizontale"
          : `${Math.abs(angle)}° ${angle > 0 ? "horaire" : "anti-horaire"} · vue de l'examinateur`}
      </figcaption>
    </figure>
  );
}
