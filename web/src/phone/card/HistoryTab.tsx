import { useLoad } from "@/core/useLoad";
import { displayed_parameters, material_label } from "@/domain/lens";
import { SIDES } from "@/domain/side";
import { eyeOf, type FittedLens, type PlatformFile } from "@/domain/visits";
import { EyeTag, Params, Spinner } from "../kit/pieces";
import { usePhone } from "../navigation";
import { LensName } from "../wearers/EyeCards";
import { fileName, fullDate } from "../wearers/texts";

/** The lenses of every file, newest first. */
export function HistoryTab({
  files,
  onSelect,
}: {
  files: PlatformFile[];
  onSelect: (index: number) => void;
}) {
  if (files.length === 0) return <p className="m-empty">Aucun dossier pour ce porteur.</p>;
  return files
    .map(({ id, createdAt }, index) => (
      <button key={id} type="button" className="m-card m-history" onClick={() => onSelect(index)}>
        <span className="m-wrap">
          <b>{fileName(index)}</b>
          <span className="m-soft">{fullDate(createdAt)}</span>
          {index === files.length - 1 && <span className="m-badge">Actuel</span>}
        </span>
        <FileLenses fileId={id} />
      </button>
    ))
    .reverse();
}

/**
 * Why a file's lenses are not shown: out of reach with no copy on the phone, the program's own words; refused,
 * Orvane's reason, since the file will not come back with the connection.
 */
const unreadableText = (error: string) =>
  error.startsWith("Erreur connexion") ? "Dossier indisponible hors connexion" : error;

function FileLenses({ fileId }: { fileId: string }) {
  const { source } = usePhone();
  const { value: file, error } = useLoad(fileId, () => source.getFile(fileId));
  if (!file) return error ? <span className="m-soft">{unreadableText(error)}</span> : <Spinner />;
  return SIDES.map((side) => (
    <span key={side} className="m-history__eye">
      <EyeTag side={side} />
      <Lens lens={eyeOf(file.eyes, side)?.lens} />
    </span>
  ));
}

function Lens({ lens }: { lens: FittedLens | null | undefined }) {
  if (!lens?.model) return "—";
  return (
    <span>
      <LensName lens={lens} />
      {lens.material && ` · ${material_label(lens.material)}`}
      <Params chips={displayed_parameters(lens.parameters)} />
    </span>
  );
}
