import styles from "./Logo.module.css";

/** The platform's logo, in the current text colour: a lens over a pupil, and the name unless `markOnly`. */
export function Logo({ size = 32, markOnly }: { size?: number; markOnly?: boolean }) {
  return (
    <span className={styles.logo} style={{ fontSize: size * 0.7 }} role="img" aria-label="Orvane">
      <svg
        width={size}
        height={size}
        viewBox="0 0 32 32"
        fill="none"
        stroke="currentColor"
        aria-hidden="true"
      >
        <circle cx="16" cy="16" r="13.5" strokeWidth="2.6" />
        <path d="M7.9 17.4a8.2 8.2 0 1 1 16.2 0" strokeWidth="2" strokeLinecap="round" opacity="0.6" />
        <circle cx="16" cy="16" r="3.6" fill="currentColor" stroke="none" />
      </svg>
      {!markOnly && "orvane"}
    </span>
  );
}

/** The maker's signature line. */
export function Signature() {
  return <p className={styles.signature}>La lentille juste, pour chaque regard</p>;
}
