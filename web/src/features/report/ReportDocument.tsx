import type { ReactNode } from "react";
import { material_and_color_label, model_label } from "@/domain/lens";
import {
  acuityRows,
  acuityText,
  controlRows,
  examRows,
  openingText,
  placeAndDate,
  type ReportData,
  recipientLines,
  reportParameters,
  senderLines,
  subjectText,
} from "@/domain/report";
import { type BySide, bySide, SIDE_LABELS, SIDES } from "@/domain/side";
import { eyeOf, type FittedLens } from "@/domain/visits";
import styles from "./ReportDocument.module.css";
import { ReportImages } from "./ReportImages";

/** The letter itself, as wide as the page between its margins. */
export function ReportDocument({ data }: { data: ReportData }) {
  const shop = data.letterhead.name.trim();
  const binocular = acuityText(data.acuity.binocular);
  return (
    <article className={styles.letter}>
      <header className={styles.addresses}>
        <div className={styles.sender}>
          <b>{shop}</b>
          <p>{senderLines(data).join("\n")}</p>
        </div>
        <div className={styles.recipient}>
          <p>{recipientLines(data).join("\n")}</p>
          <p>{placeAndDate(data)}</p>
        </div>
      </header>
      <p>
        <b>Objet : {subjectText(data)}</b>
      </p>
      <p>Cher(e) Docteur(e),</p>
      <p>{openingText(data)}</p>
      <Findings data={data} />
      {binocular && <p>Acuité visuelle binoculaire : {binocular}</p>}
      <ReportImages eyes={data.eyes} topos={data.topos} images={data.images} />
      {data.comments.trim() && <p>{data.comments.trim()}</p>}
      <footer className={styles.closing}>
        <p>Je reste à votre disposition pour tout renseignement complémentaire.</p>
        <p>Cordialement,</p>
        <p className={styles.signature}>
          <b>{data.signature}</b>
          {shop !== data.signature.trim() && shop}
        </p>
      </footer>
    </article>
  );
}

type Row = { label: string; cells: BySide<ReactNode> };

function Findings({ data }: { data: ReportData }) {
  const lenses = bySide((side) => eyeOf(data.eyes, side)?.lens);
  const lensRows: Row[] = [
    { label: "Référence", cells: bySide((side) => reference(lenses[side])) },
    { label: "Paramètres", cells: bySide((side) => parameters(lenses[side])) },
    ...acuityRows(data),
  ];
  return (
    <table className={styles.findings}>
      <thead>
        <tr>
          <td />
          {SIDES.map((side) => (
            <th key={side} scope="col" data-side={side}>
              {SIDE_LABELS[side]}
            </th>
          ))}
        </tr>
      </thead>
      <Rows title="Lentilles" rows={lensRows} />
      <Rows title="Examen" rows={examRows(data)} />
      <Rows title="Contrôle" rows={controlRows(data)} />
    </table>
  );
}

function Rows({ title, rows }: { title: string; rows: readonly Row[] }) {
  if (rows.length === 0) return null;
  return (
    <tbody>
      <tr>
        <th scope="rowgroup" colSpan={3}>
          {title}
        </th>
      </tr>
      {rows.map(({ label, cells }) => (
        <tr key={label}>
          <th scope="row">{label}</th>
          {SIDES.map((side) => (
            <td key={side}>{cells[side] || "—"}</td>
          ))}
        </tr>
      ))}
    </tbody>
  );
}

function reference(lens: FittedLens | null | undefined): ReactNode {
  if (!lens) return null;
  const material = material_and_color_label(lens.material, lens.color);
  return (
    <>
      <b>{lens.model ? model_label(lens.model) : "Lentille"}</b>
      {material && ` · ${material}`}
    </>
  );
}

function parameters(lens: FittedLens | null | undefined): ReactNode {
  const rows = reportParameters(lens?.parameters ?? []);
  if (rows.length === 0) return null;
  return (
    <ul className={styles.parameters}>
      {rows.map(({ label, value }) => (
        <li key={label}>
          {label} <b>{value}</b>
        </li>
      ))}
    </ul>
  );
}
