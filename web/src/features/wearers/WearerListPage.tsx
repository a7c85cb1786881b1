import { Plus, RefreshCw, SearchX, Users } from "lucide-react";
import { type ReactNode, useEffect } from "react";
import { useStoredChoice } from "@/core/storage";
import { charCount } from "@/domain/text";
import { searchProblem, type WearerSearchRow } from "@/domain/wearers/wearer";
import { SignedInOnly, useAuth } from "@/features/account";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { hasOpenLayer } from "@/ui/escape";
import { Page, PageHeader } from "@/ui/Page";
import { Figures, type FiguresProps } from "./Figures";
import { Toolbar, VIEWS, type View } from "./Toolbar";
import { useWearerDirectory, useWearerSearch } from "./useWearerDirectory";
import { WearerResults } from "./WearerResults";

interface WearerListPageProps extends FiguresProps {
  /** The open wearer's page, which takes the list's place. */
  detail?: ReactNode;
  onOpenWearer: (wearer: WearerSearchRow) => void;
  creating: boolean;
  onNewWearer: (name?: { lastName: string; firstName: string }) => void;
}

export function WearerListPage({ detail, ...list }: WearerListPageProps) {
  const { authStatus } = useAuth();
  useSearchShortcut();
  if (detail && authStatus.authenticated) return detail;

  return (
    <Page>
      <Header {...list} />
      <SignedInOnly
        title="Connectez-vous pour retrouver vos porteurs"
        hint="Utilisez votre compte Orvane habituel."
      >
        <Directory {...list} />
      </SignedInOnly>
    </Page>
  );
}

/** Ctrl+K goes to whichever wearer search box is on screen. */
function useSearchShortcut() {
  useEffect(() => {
    function focusSearch(event: KeyboardEvent) {
      if (
        !(event.ctrlKey || event.metaKey) ||
        event.altKey ||
        event.key.toLowerCase() !== "k" ||
        hasOpenLayer()
      )
        return;
      event.preventDefault();
      const box = document.querySelector<HTMLInputElement>("[data-wearer-search]");
      box?.focus();
      box?.select();
    }
    window.addEventListener("keydown", focusSearch);
    return () => window.removeEventListener("keydown", focusSearch);
  }, []);
}

/** Why a wearer cannot be created while another one is. */
const CREATING = "Un porteur est en cours de création…";

function Header({ creating, onNewWearer }: WearerListPageProps) {
  const { syncCount, syncing, syncClients } = useWearerDirectory();
  const signedOut = !useAuth().authStatus.authenticated;
  const counted = (
    <span>
      <b>{syncCount}</b> porteur{syncCount > 1 && "s"} Orvane
    </span>
  );
  return (
    <PageHeader
      title="Porteurs"
      subtitle={syncCount > 0 ? counted : "Orvane"}
      actions={
        <>
          <Button
            icon={RefreshCw}
            busy={syncing}
            disabled={signedOut}
            title={signedOut ? "Connectez-vous à Orvane pour synchroniser vos porteurs" : undefined}
            onClick={() => syncClients()}
          >
            {syncing ? "Synchronisation…" : "Synchroniser"}
          </Button>
          <Button
            variant="primary"
            icon={Plus}
            title={
              signedOut
                ? "Connectez-vous à Orvane pour créer un porteur"
                : creating
                  ? CREATING
                  : "Créer un porteur sur Orvane, avec ou sans topographie"
            }
            disabled={signedOut || creating}
            onClick={() => onNewWearer()}
          >
            Nouveau porteur
          </Button>
        </>
      }
    />
  );
}

function Directory(props: WearerListPageProps) {
  const [view, setView] = useStoredChoice("wearerView", VIEWS);
  return (
    <>
      <Figures {...props} />
      <Toolbar view={view} onView={setView} onOpenWearer={props.onOpenWearer} />
      <Found view={view} {...props} />
    </>
  );
}

// Apart, so that a keystroke redraws what it found and not the figures above.
function Found({ view, ...props }: WearerListPageProps & { view: View }) {
  const { clientResults } = useWearerSearch();
  return clientResults.length > 0 ? (
    <WearerResults view={view} onOpenWearer={props.onOpenWearer} />
  ) : (
    <NoWearer {...props} />
  );
}

function NoWearer({ creating, onNewWearer }: WearerListPageProps) {
  const { syncing, syncCount, syncClients } = useWearerDirectory();
  const { clientSearch, clientLoading } = useWearerSearch();
  const text = clientSearch.trim();
  // The search box says why it did not search.
  if (syncing || searchProblem(text)) return null;

  if (charCount(text) >= 2) {
    const [lastName, ...others] = text.split(/\s+/);
    const create = () => onNewWearer({ lastName, firstName: others.join(" ") });
    return (
      !clientLoading && (
        <EmptyState
          icon={SearchX}
          title="Aucun porteur trouvé"
          hint={`Rien ne correspond à « ${text} ». Un porteur créé à l'instant ? Synchronisez.`}
          action={
            <Button icon={Plus} disabled={creating} title={creating ? CREATING : undefined} onClick={create}>
              Créer ce porteur
            </Button>
          }
        />
      )
    );
  }
  return (
    syncCount === 0 && (
      <EmptyState
        icon={Users}
        title="Vos porteurs vous attendent"
        hint="Synchronisez une première fois : la recherche sera ensuite instantanée, même hors connexion."
        action={
          <Button icon={RefreshCw} onClick={() => syncClients()}>
            Synchroniser
          </Button>
        }
      />
    )
  );
}
