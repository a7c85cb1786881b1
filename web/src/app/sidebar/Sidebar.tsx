import { PanelLeftClose, PanelLeftOpen } from "lucide-react";
import type { AppPage } from "@/core/navigation";
import { cx } from "@/ui/cx";
import { DottedWaves, WHITE_DOTS } from "@/ui/DottedWaves";
import { Logo } from "@/ui/Logo";
import { ENTRIES, entryTooltip } from "./entries";
import { type Parked, ParkedWearers } from "./ParkedWearers";
import styles from "./Sidebar.module.css";
import { SidebarButton } from "./SidebarButton";
import { ThemePicker } from "./ThemePicker";
import { useFolding } from "./useFolding";

export interface SidebarState {
  page: AppPage;
  onNavigate: (page: AppPage) => void;
  badges: Partial<Record<AppPage, number>>;
  openWearerId: string | null;
  parked: Parked;
  account: { signedIn: boolean; username?: string | null; reachable: boolean; sessionRefused?: boolean };
  watch: { known: boolean; running: boolean; scanning: boolean; folderCount: number };
}

interface SidebarProps extends SidebarState {
  parkedOpen: boolean;
  onParkedOpen: (open: boolean) => void;
}

export function Sidebar(props: SidebarProps) {
  const { page, onNavigate, badges, openWearerId, parked, parkedOpen, onParkedOpen, account, watch } = props;
  const [folded, toggle] = useFolding(page === "clients" ? openWearerId : null);
  const toggleLabel = folded ? "Déplier le menu" : "Replier le menu";

  return (
    <aside className={cx(styles.sidebar, folded && styles.folded)} data-keep-clear>
      <DottedWaves className={styles.waves} position="bottom" color={WHITE_DOTS} intensity={0.32} />
      <div className={styles.brand}>
        <Logo size={30} markOnly={folded} />
      </div>

      <nav className={styles.group} aria-label="Pages">
        {ENTRIES.map((entry) => {
          const count = badges[entry.page] ?? 0;
          return (
            <SidebarButton
              key={entry.page}
              icon={entry.icon}
              label={entry.label}
              title={entryTooltip(entry, count, folded)}
              count={count}
              countTitle={`${count} ${entry.counted?.badge}`}
              aria-current={entry.page === page ? "page" : undefined}
              onClick={() => onNavigate(entry.page)}
            />
          );
        })}
        <ParkedWearers
          {...parked}
          openWearerId={openWearerId}
          folded={folded}
          open={parkedOpen}
          onOpenChange={onParkedOpen}
        />
      </nav>

      <div className={cx(styles.group, styles.foot)}>
        <AccountStatus {...account} />
        <WatchStatus {...watch} />
        <hr />
        <ThemePicker />
        <SidebarButton
          icon={folded ? PanelLeftOpen : PanelLeftClose}
          label={toggleLabel}
          title={toggleLabel}
          onClick={toggle}
        />
      </div>
    </aside>
  );
}

export function AccountStatus({ signedIn, username, reachable, sessionRefused }: SidebarState["account"]) {
  if (!signedIn) return <StatusLine lit={false} text="Hors connexion" title="Non connecté à Orvane" />;
  const who = `Connecté à Orvane${username ? ` (${username})` : ""}`;
  if (sessionRefused && reachable) {
    const title = `Orvane n'accepte plus la session${username ? ` de ${username}` : ""} : reconnectez-vous depuis la page Compte. Les données affichées sont celles gardées sur ce poste`;
    return <StatusLine lit={false} text="Session Orvane expirée" title={title} />;
  }
  if (!reachable) {
    const title = `${who}, mais Orvane ne répond pas : les données affichées sont celles gardées sur ce poste`;
    return <StatusLine lit={false} text="Orvane injoignable" title={title} />;
  }
  return <StatusLine lit text="Orvane connecté" title={who} />;
}

// Until the watched folders are known, the line says nothing rather than that there are none.
export function WatchStatus({ known, running, scanning, folderCount }: SidebarState["watch"]) {
  const atRest = !known ? "" : folderCount > 0 ? "Surveillance active" : "Aucune source";
  return (
    <StatusLine
      lit={running && folderCount > 0}
      text={scanning ? "Analyse en cours…" : atRest}
      title="Détection automatique des exports de topographes dans les dossiers surveillés"
    />
  );
}

function StatusLine({ lit, text, title }: { lit: boolean; text: string; title: string }) {
  return (
    <p className={styles.status} title={title}>
      <span className={cx(styles.dot, lit && styles.lit)} />
      <span className={styles.label}>{text}</span>
    </p>
  );
}
