import { type ReactNode, useCallback, useMemo, useState } from "react";
import { requiredContext } from "./context";

export type AppPage = "clients" | "topos" | "orders" | "assistance" | "tickets" | "folders" | "account";

interface Navigation {
  page: AppPage;
  /** The last page other than the tickets: the screen that a ticket is about. */
  ticketOrigin: AppPage;
  navigate: (page: AppPage) => void;
}

const [NavigationContext, useNavigation] = requiredContext<Navigation>("useNavigation");

export { useNavigation };

export function NavigationProvider({
  children,
  initialPage = "clients",
}: {
  children: ReactNode;
  initialPage?: AppPage;
}) {
  const [place, setPlace] = useState<Omit<Navigation, "navigate">>({
    page: initialPage,
    ticketOrigin: initialPage,
  });
  const navigate = useCallback(
    (page: AppPage) =>
      setPlace((last) => ({ page, ticketOrigin: page === "tickets" ? last.ticketOrigin : page })),
    [],
  );
  const navigation = useMemo(() => ({ ...place, navigate }), [place, navigate]);
  return <NavigationContext value={navigation}>{children}</NavigationContext>;
}
