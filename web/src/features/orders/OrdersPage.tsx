import { ClipboardList, SearchX } from "lucide-react";
import { useCallback, useDeferredValue, useMemo, useState } from "react";
import { useNavigation } from "@/core/navigation";
import { useLatest } from "@/core/useLatest";
import { type LensOrder, type OrderStatus, orderSearch } from "@/domain/orders";
import { countLabel, joinPresent } from "@/domain/text";
import { SignedInOnly } from "@/features/account";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { SearchInput } from "@/ui/Field";
import { Page, PageHeader } from "@/ui/Page";
import { Loading } from "@/ui/Progress";
import { type Segment, Segmented } from "@/ui/Segmented";
import { OrderCard } from "./OrderCard";
import styles from "./OrdersPage.module.css";
import { type OrderSite, useOrderSite } from "./useOrderSite";
import { useOrders } from "./useOrders";

type Filter = OrderStatus | "all";

const FILTERS: Segment<Filter>[] = [
  { value: "all", label: "Toutes" },
  { value: "prepared", label: "À passer" },
  { value: "placed", label: "Passées" },
];

/** Cards are listed this many at a time. */
const BATCH = 50;
/** A keystroke draws only the cards that fill the window; those below follow when the typing leaves time. */
const IN_VIEW = 6;

interface OrdersPageProps {
  /** Shows the order's wearer and file. */
  onOpen(order: LensOrder): void;
}

export function OrdersPage({ onOpen }: OrdersPageProps) {
  const { orders, toPlaceCount } = useOrders();
  const counts = joinPresent([
    countLabel(orders.length, "commande"),
    toPlaceCount > 0 && `${toPlaceCount} à passer`,
  ]);
  return (
    <Page>
      <PageHeader
        title="Historique des commandes"
        subtitle={orders.length > 0 ? counts : "Enregistrées depuis ce poste"}
      />
      <SignedInOnly
        title="Connectez-vous pour retrouver vos commandes"
        hint="L'historique est celui de votre compte Orvane."
      >
        <Content onOpen={onOpen} />
      </SignedInOnly>
    </Page>
  );
}

function Content({ onOpen }: OrdersPageProps) {
  const { orders, loading } = useOrders();
  const { navigate } = useNavigation();
  const site = useOrderSite();

  if (orders.length > 0) return <History site={site} onOpen={onOpen} />;
  if (loading) return <Loading />;
  return (
    <EmptyState
      icon={ClipboardList}
      title="Aucune commande enregistrée"
      hint={`Depuis un dossier : « Commander », puis « Enregistrer la commande ». Elle apparaîtra ici avec ses paramètres, à passer sur ${site.host}.`}
      action={<Button onClick={() => navigate("clients")}>Voir les porteurs</Button>}
    />
  );
}

function History({ site, onOpen }: OrdersPageProps & { site: OrderSite }) {
  const { orders, setOrderStatus, removeOrder } = useOrders();
  const [view, setView] = useState({ query: "", filter: "all" as Filter, limit: BATCH });
  const { query, filter, limit } = view;
  const settledQuery = useDeferredValue(query);
  const search = useMemo(() => orderSearch(orders), [orders]);
  const matching = (text: string) =>
    search(text).filter(({ status }) => filter === "all" || status === filter);
  const found = matching(query);
  const typing = settledQuery !== query && found.length > IN_VIEW;
  const shown = typing
    ? [...new Set([...found.slice(0, IN_VIEW), ...matching(settledQuery).slice(0, limit)])]
    : found.slice(0, limit);

  const latestOpen = useLatest(onOpen);
  const open = useCallback((order: LensOrder) => latestOpen.current(order), [latestOpen]);

  return (
    <>
      <div className={styles.toolbar}>
        <SearchInput
          placeholder="Rechercher — porteur, lentille, dossier"
          value={query}
          onChange={(query) => setView({ query, filter, limit: BATCH })}
        />
        <Segmented
          tabs
          label="Statut des commandes"
          options={FILTERS}
          value={filter}
          onChange={(filter) => setView({ query, filter, limit: BATCH })}
        />
      </div>
      {found.length === 0 && (
        <EmptyState
          icon={SearchX}
          title="Aucune commande ne correspond"
          hint="Changez le filtre ou la recherche."
        />
      )}
      <ul className={styles.cards} aria-label="Commandes">
        {shown.map((order) => (
          <OrderCard key={order.id} {...{ order, site, setOrderStatus, removeOrder }} onOpen={open} />
        ))}
      </ul>
      {found.length > limit && (
        <Button className={styles.more} onClick={() => setView({ ...view, limit: limit + BATCH })}>
          Afficher la suite ({found.length - limit})
        </Button>
      )}
    </>
  );
}
