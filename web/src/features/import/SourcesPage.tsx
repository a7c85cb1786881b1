import { Archive, Folder, FolderOpen, FolderPlus, FolderX, X } from "lucide-react";
import { countLabel } from "@/domain/text";
import type { ScanResult } from "@/domain/topography";
import { Badge } from "@/ui/Badge";
import { Button, IconButton } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { Notice } from "@/ui/Notice";
import { Page, PageHeader } from "@/ui/Page";
import { Loading } from "@/ui/Progress";
import { RescanButton } from "./RescanButton";
import styles from "./SourcesPage.module.css";
import { useSources } from "./sources";
import { useFolderEditing } from "./useFolderEditing";

/** Why a folder cannot be added yet, by the state of the watched folders. */
const ADD_FOLDER_WAITS = {
  checking: "Les dossiers surveillés sont en cours de lecture…",
  error: "Les dossiers surveillés n'ont pas pu être lus",
  running: undefined,
};

/** The folders into which the practice's topographers export. */
export function SourcesPage() {
  const { status, scanPaths, folderResults } = useSources();
  const { addFolder, removeFolder } = useFolderEditing();
  const last = scanPaths.length === 1;

  return (
    <Page>
      <PageHeader
        title="Sources"
        subtitle="Dossiers d'export de vos topographes"
        actions={
          <>
            <RescanButton />
            <Button
              variant="primary"
              icon={FolderPlus}
              disabled={status !== "running"}
              title={ADD_FOLDER_WAITS[status]}
              onClick={addFolder}
            >
              Ajouter un dossier
            </Button>
          </>
        }
      />
      {status === "checking" && <Loading />}
      {status === "error" && <Notice tone="error">Les dossiers surveillés n'ont pas pu être lus.</Notice>}
      {status === "running" && scanPaths.length === 0 && (
        <EmptyState
          icon={FolderOpen}
          title="Aucun dossier surveillé"
          hint="Ajoutez le dossier où votre topographe dépose ses exports : ses examens apparaîtront dans Topographies."
        />
      )}
      {scanPaths.length > 0 && (
        <>
          <ul className={styles.folders} aria-label="Dossiers surveillés">
            {scanPaths.map((path, rank) => {
              const result = folderResults.get(path);
              return (
                <li key={path} className={styles.folder}>
                  <span className={styles.icon} data-tone={result?.success === false ? "error" : "info"}>
                    {result?.success === false ? <FolderX size={20} /> : <Folder size={20} />}
                  </span>
                  <div className={styles.names}>
                    <b>{path.split(/[\\/]/).filter(Boolean).pop() ?? path}</b>
                    <p>{path}</p>
                  </div>
                  {rank === 0 && (
                    <Badge
                      icon={Archive}
                      title="Les exports importés sont rangés dans son sous-dossier Topographies_Importees"
                    >
                      Dossier d'archive
                    </Badge>
                  )}
                  <Findings result={result} />
                  <IconButton
                    icon={X}
                    label={last ? "Le dernier dossier ne peut pas être retiré" : "Retirer ce dossier"}
                    disabled={last}
                    onClick={() => removeFolder(path)}
                  />
                </li>
              );
            })}
          </ul>
          <p className={styles.help}>
            Ces dossiers sont analysés au démarrage et à chaque actualisation. Une fois importés, les exports
            sont rangés dans le sous-dossier « Topographies_Importees » du dossier d'archive.
          </p>
        </>
      )}
    </Page>
  );
}

function Findings({ result }: { result: ScanResult | undefined }) {
  if (!result) return <Badge>Analyse en cours…</Badge>;
  if (!result.success) return <Badge tone="error">Dossier introuvable</Badge>;
  const count = result.groups.length;
  return (
    <Badge tone={count > 0 ? "success" : "neutral"}>
      {count > 0 ? countLabel(count, "examen") : "Aucun examen"}
    </Badge>
  );
}
