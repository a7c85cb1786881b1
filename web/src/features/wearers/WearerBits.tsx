import { family_badge, lens_summary, readParameters } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { type CurrentLensRecord, mainLens, type Wearer, type WornLenses } from "@/domain/wearers/wearer";
import { Avatar } from "@/ui/Avatar";
import { SideTag } from "@/ui/Badge";
import styles from "./WearerBits.module.css";

const familyColor = (lens: CurrentLensRecord) => family_badge(lens.model, lens.type).color;

export const wornLensLabel = (lens: CurrentLensRecord, parameterCount?: number): string =>
  lens_summary({ model: lens.model, parameters: readParameters(lens.params) }, parameterCount);

export function WearerName({ wearer }: { wearer: Wearer }) {
  return (
    <span className={styles.name}>
      <b className="last">{wearer.lastName}</b> {wearer.firstName}
    </span>
  );
}

/** Outlined in the colour of the worn lens's family. */
export function WearerAvatar({
  wearer,
  lenses,
  size,
}: {
  wearer: Wearer;
  lenses?: WornLenses;
  size?: number;
}) {
  const lens = mainLens(lenses);
  return (
    <Avatar
      lastName={wearer.lastName}
      firstName={wearer.firstName}
      size={size}
      ring={lens && familyColor(lens)}
    />
  );
}

/** What stands for an eye without a worn lens, in every view of the wearers. */
export const NO_WORN_LENS = "Lentille portée non renseignée";

/** One eye's worn lens on a line; `missing` where there is none. */
export function WornLensLine({
  side,
  lens,
  missing = NO_WORN_LENS,
}: {
  side: Side;
  lens?: CurrentLensRecord;
  missing?: string;
}) {
  const label = lens ? wornLensLabel(lens) : missing;
  return (
    <span className={styles.lens} title={label}>
      <SideTag side={side} />
      {lens && <span className={styles.dot} style={{ background: familyColor(lens) }} />}
      <span className={lens ? styles.label : styles.missing}>{label}</span>
    </span>
  );
}
