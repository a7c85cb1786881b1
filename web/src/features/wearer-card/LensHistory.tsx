import { History } from "lucide-react";
import { get_wearer_lens_history } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import { useLoad } from "@/core/useLoad";
import { DATE_PATTERNS, formatDate, parseCacheTime } from "@/domain/dates";
import { displayed_parameters, material_and_color_label, model_label, readParameters } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import type { LensHistoryEntry } from "@/domain/visits";
import { lensesByFile } from "@/domain/wearers/card";
import { Badge, SideTag } from "@/ui/Badge";
import { EmptyState } from "@/ui/EmptyState";
import { Loading } from "@/ui/Progress";
import styles from "./LensHistory.module.css";

/** The lenses of each of a wearer's files, newest first. */
export function LensHistory({
  wearerId,
  onOpenFile,
}: {
  wearerId: string;
  onOpenFile: (fileId: string) => void;
}) {
  const history = useLoad(wearerId, () => succeeded(get_wearer_lens_history(wearerId)));
  if (history.loading) return <Loading />;
  const files = lensesByFile(history.value?.lenses ?? []);
  if (files.length === 0)
    return <EmptyState compact icon={History} title="Aucune lentille enregistrée pour ce porteur." />;
  return (
    <div className={styles.files}>
      {files.map(({ fileId, createdAt, lenses }, index) => (
        <button
          key={fileId}
          type="button"
          className={styles.file}
          title="Ouvrir ce dossier"
          onClick={() => onOpenFile(fileId)}
        >
          <span className={styles.heading}>
            <b>{formatDate(parseCacheTime(createdAt), DATE_PATTERNS.long) || "—"}</b>
            {index === 0 && <Badge tone="success">Actuel</Badge>}
          </span>
          {SIDES.map((side) => (
            <LensLine key={side} side={side} lens={lenses[side]} />
          ))}
        </button>
      ))}
    </div>
  );
}

function LensLine({ side, lens }: { side: Side; lens?: LensHistoryEntry }) {
  const name = joinPresent([
    lens?.model && model_label(lens.model),
    material_and_color_label(lens?.material, lens?.color),
  ]);
  return (
    <span className={styles.lens}>
      <SideTag side={side} />
      <span className={styles.description}>
        <span className={styles.name}>{name || "—"}</span>
        {displayed_parameters(readParameters(lens?.params)).map(({ key, label, value }) => (
          <span key={key} className={styles.parameter}>
            {label} <b>{value}</b>
          </span>
        ))}
      </span>
    </span>
  );
}
