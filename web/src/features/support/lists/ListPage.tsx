import { CloudOff, type LucideIcon, RefreshCw } from "lucide-react";
import { type ReactNode, useEffect } from "react";
import { SignedInOnly, useAuth } from "@/features/account";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { Page, PageHeader } from "@/ui/Page";
import type { ServiceList } from "./useServiceList";

interface ListPageProps {
  title: string;
  subtitle: string;
  list: Omit<ServiceList<unknown>, "patch">;
  refreshTitle: string;
  /** In the header, for a fitter who is signed in. */
  action?: ReactNode;
  signedOut: { title: string; hint: string };
  unavailable: string;
  empty: { icon: LucideIcon; title: string; hint: string; action: ReactNode };
  /** Shown when the list holds something. */
  children: ReactNode;
}

/** The page of a service's list, in each of its states. */
export function ListPage(props: ListPageProps) {
  const { title, subtitle, list, refreshTitle, action } = props;
  const { authenticated } = useAuth().authStatus;
  const { refresh } = list;
  useEffect(() => void refresh(), [refresh]);

  const actions = authenticated && (
    <>
      {list.items.length > 0 && (
        <Button
          icon={RefreshCw}
          title={refreshTitle}
          busy={list.refreshing}
          onClick={() => refresh({ silent: false })}
        >
          Actualiser
        </Button>
      )}
      {action}
    </>
  );
  return (
    <Page>
      <PageHeader title={title} subtitle={subtitle} actions={actions} />
      <SignedInOnly {...props.signedOut}>
        <Body {...props} />
      </SignedInOnly>
    </Page>
  );
}

function Body({ list, unavailable, empty, children }: ListPageProps) {
  if (!list.loaded && list.error) {
    const retry = (
      <Button busy={list.refreshing} onClick={() => list.refresh({ silent: false })}>
        Réessayer
      </Button>
    );
    return <EmptyState icon={CloudOff} title={unavailable} hint={list.error} action={retry} />;
  }
  if (list.items.length === 0)
    return <EmptyState {...empty} title={list.loaded ? empty.title : "Chargement…"} />;
  return children;
}
