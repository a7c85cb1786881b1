/** A refractor head: two lens housings under their bar. Drawn in the current colour. */
export function Phoropter() {
  return (
    <svg
      width={26}
      height={20}
      viewBox="0 0 26 20"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.3}
      aria-hidden
    >
      <path d="M13 .5V3M6.5 7V3h13v4" strokeLinejoin="round" />
      <circle cx={6.5} cy={12.5} r={5.5} />
      <circle cx={19.5} cy={12.5} r={5.5} />
      <circle cx={7.7} cy={13.5} r={2} fill="currentColor" fillOpacity={0.25} />
      <circle cx={18.3} cy={13.5} r={2} fill="currentColor" fillOpacity={0.25} />
    </svg>
  );
}
