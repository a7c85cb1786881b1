import { Filter, FolderOpen, Radar, SearchX } from "lucide-react";
import { useDeferredValue, useMemo } from "react";
import { useNavigation } from "@/core/navigation";
import { countLabel, joinPresent } from "@/domain/text";
import { type Patient, searchPatients } from "@/domain/topography";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { SearchInput } from "@/ui/Field";
import { Notice } from "@/ui/Notice";
import { Page, PageHeader } from "@/ui/Page";
import { Loading } from "@/ui/Progress";
import { useImportState } from "./import-state";
import { PatientCard } from "./PatientCard";
import styles from "./PatientList.module.css";
import { RescanButton } from "./RescanButton";
import { useSources } from "./sources";

const NOBODY: readonly Patient[] = [];

interface PatientListProps {
  query: string;
  onQuery(query: string): void;
  onOpen(patient: Patient): void;
}

export function PatientList({ query, onQuery, onOpen }: PatientListProps) {
  const { navigate } = useNavigation();
  const sources = useSources();
  const { groups, patients, previews, uploadResults } = useImportState();
  const found = useMemo(() => searchPatients(patients, query), [patients, query]);
  // Hundreds of cards are laid out in the background, so that typing and scrolling never wait.
  const listed = useDeferredValue(found, NOBODY);
  const cards = useMemo(
    () =>
      listed.map((patient) => (
        <PatientCard
          key={patient.key}
          {...{ patient, previews, uploadResults }}
          onOpen={() => onOpen(patient)}
        />
      )),
    [listed, previews, uploadResults, onOpen],
  );
  const filteredOut = sources.groups.length - groups.length;
  const missing = [...sources.folderResults.values()].filter(({ success }) => !success).length;

  return (
    <Page>
      <PageHeader
        title="Topographies"
        subtitle={
          groups.length > 0 &&
          joinPresent([
            countLabel(patients.length, "patient"),
            countLabel(groups.length, "examen"),
            filteredOut > 0 && countLabel(filteredOut, "masqué"),
          ])
        }
        actions={
          <>
            {groups.length > 0 && (
              <SearchInput value={query} onChange={onQuery} placeholder="Patient ou appareil" />
            )}
            <RescanButton />
          </>
        }
      />
      {missing > 0 && (
        <Notice
          tone="warning"
          action={
            <Button variant="text" size="sm" onClick={() => navigate("folders")}>
              Voir les sources
            </Button>
          }
        >
          {countLabel(missing, "dossier surveillé est introuvable", "dossiers surveillés sont introuvables")}.
        </Notice>
      )}
      {groups.length === 0 && <NoExam />}
      {groups.length > 0 && found.length === 0 && (
        <EmptyState
          icon={SearchX}
          title="Aucun patient trouvé"
          hint={`Aucun examen ne correspond à « ${query.trim()} ».`}
        />
      )}
      <ul className={styles.patients} aria-label="Patients">
        {cards}
      </ul>
    </Page>
  );
}

function NoExam() {
  const { navigate } = useNavigation();
  const { status, scanning, scanPaths, groups, saveTopographerPrefs } = useSources();
  const toSources = (label: string) => <Button onClick={() => navigate("folders")}>{label}</Button>;

  if (status === "checking" || scanning) return <Loading label="Analyse en cours…" />;
  if (status === "error") return <Notice tone="error">Les dossiers surveillés n'ont pas pu être lus.</Notice>;
  if (scanPaths.length === 0) {
    return (
      <EmptyState
        icon={FolderOpen}
        title="Aucun dossier surveillé"
        hint="Indiquez le dossier où votre topographe dépose ses exports."
        action={toSources("Choisir un dossier")}
      />
    );
  }
  if (groups.length > 0) {
    return (
      <EmptyState
        icon={Filter}
        title={countLabel(groups.length, "examen masqué", "examens masqués")}
        hint="Seuls les appareils cochés dans « Mes topographes », sur la page Compte, sont proposés."
        action={<Button onClick={() => saveTopographerPrefs([])}>Afficher tous les appareils</Button>}
      />
    );
  }
  return (
    <EmptyState
      icon={Radar}
      title="Aucune topographie à importer"
      hint="Exportez un examen depuis le topographe vers un dossier surveillé, puis actualisez."
      action={toSources("Voir les sources")}
    />
  );
}
