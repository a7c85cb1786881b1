import type { ComponentType } from "react";
import type { Side } from "@/domain/side";

const GREEN = "#7CE38B";
const LIGHT = "rgba(255,255,255,0.85)";
const FAINT = "rgba(255,255,255,0.28)";
const YELLOW = "#F4D35E";
const COBALT = "#1E5BC6";

const CENTRE = { cx: 120, cy: 80 };

interface DrawingProps {
  side: Side;
  /** The id of the shot to point at. */
  focus?: string;
}

/** Angles are in radians, anticlockwise from the right of the drawing. */
const pointAt = (radius: number, angle: number, { cx, cy } = CENTRE) => ({
  x: cx + radius * Math.cos(angle),
  y: cy - radius * Math.sin(angle),
});

function arc(radius: number, middle: number, span: number, centre = CENTRE): string {
  const [from, to] = [middle + span / 2, middle - span / 2].map((angle) => pointAt(radius, angle, centre));
  return `M${from.x} ${from.y}A${radius} ${radius} 0 0 1 ${to.x} ${to.y}`;
}

const dots = (radius: number, angles: number[]) =>
  angles.map((angle) => {
    const { x, y } = pointAt(radius, angle);
    return <circle key={angle} cx={x} cy={y} r={2.6} fill={LIGHT} />;
  });

function OpticalSection() {
  const layer = (radius: number) => arc(radius, Math.PI / 2, 1.9, { cx: 120, cy: 172 });
  return (
    <>
      <path d={layer(94)} stroke={FAINT} strokeWidth={13} />
      <path d={layer(106)} stroke={GREEN} strokeOpacity={0.6} strokeWidth={9} />
      <path d={layer(115)} stroke={LIGHT} strokeWidth={7} />
      <path d="M160 10 124 46m0-11v11h11" stroke={YELLOW} strokeWidth={2.5} strokeLinejoin="round" />
      <text x={172} y={28} fill={YELLOW}>
        45°
      </text>
      <text x={120} y={144} fill={LIGHT} fontSize={10} fontWeight={400}>
        lentille · réservoir · cornée
      </text>
    </>
  );
}

function Cobalt() {
  return (
    <>
      <circle {...CENTRE} r={68} stroke={FAINT} strokeWidth={2} />
      <circle {...CENTRE} r={41} fill={GREEN} fillOpacity={0.75} />
      {[0, Math.PI].map((angle) => (
        <text key={angle} {...pointAt(57, angle)} fill={LIGHT}>
          H
        </text>
      ))}
      <rect x={202} y={12} width={24} height={24} rx={4} fill={COBALT} stroke={YELLOW} strokeWidth={2.5} />
    </>
  );
}

const LIMBAL_POINTS = [1, 3, 5, 7, 9, 11].map((twelfths) => (twelfths * Math.PI) / 6);

function DiagnosticCobalt() {
  return (
    <>
      <Cobalt />
      {dots(51, LIMBAL_POINTS)}
    </>
  );
}

function Retro({ side, focus }: DrawingProps) {
  // Seen from the front, the nose is to the right of a right eye.
  const nasal = side === "OD" ? 0 : Math.PI;
  const quadrants = [
    { id: "nasal", letter: "N", angle: nasal },
    { id: "temporal", letter: "T", angle: nasal + Math.PI },
    { id: "superior", letter: "S", angle: Math.PI / 2 },
    { id: "inferior", letter: "I", angle: -Math.PI / 2 },
  ];
  return (
    <>
      <circle {...CENTRE} r={54} stroke={LIGHT} strokeWidth={2} />
      <circle {...CENTRE} r={34} stroke={FAINT} strokeWidth={2} />
      {quadrants.map(({ id, letter, angle }) => (
        <g key={id}>
          {id === focus && <path d={arc(54, angle, 1)} stroke={YELLOW} strokeWidth={7} />}
          <text {...pointAt(69, angle)} fill={id === focus ? YELLOW : LIGHT}>
            {letter}
          </text>
        </g>
      ))}
    </>
  );
}

function ZurudIvuri() {
  const middle = Math.PI / 4;
  return (
    <>
      <circle {...CENTRE} r={62} stroke={LIGHT} strokeWidth={2} />
      <path d={arc(62, middle, 0.6)} stroke={YELLOW} strokeWidth={7} />
      {dots(48, [middle - 0.24, middle, middle + 0.24])}
    </>
  );
}

const DRAWINGS = new Map<string, ComponentType<DrawingProps>>([
  ["section45", OpticalSection],
  ["cobalt", Cobalt],
  ["cobalt-diagnostic", DiagnosticCobalt],
  ["retro", Retro],
  ["zurudivuri", ZurudIvuri],
]);

interface ProtocolIllustrationProps extends DrawingProps {
  /** A step's `illustration`. An unknown one draws nothing. */
  illustration: string;
  className?: string;
}

/** What a step's photo should show: a 3:2 drawing for a dark ground, sized by `className`. */
export function ProtocolIllustration({ illustration, className, ...props }: ProtocolIllustrationProps) {
  const Drawing = DRAWINGS.get(illustration);
  if (!Drawing) return null;
  return (
    <svg
      className={className}
      viewBox="0 0 240 160"
      fill="none"
      strokeLinecap="round"
      fontSize={13}
      fontWeight={600}
      textAnchor="middle"
      dominantBaseline="central"
      aria-hidden="true"
    >
      <Drawing {...props} />
    </svg>
  );
}
