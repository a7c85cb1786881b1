import { FileText, LogOut } from "lucide-react";
import { reveal_journal } from "@/core/commands/application";
import type { ClientAccount } from "@/core/commands/auth";
import { errorText } from "@/core/invoke";
import { joinPresent } from "@/domain/text";
import { Avatar } from "@/ui/Avatar";
import { Badge } from "@/ui/Badge";
import { Button } from "@/ui/Button";
import { DottedWaves, WHITE_DOTS } from "@/ui/DottedWaves";
import { Signature } from "@/ui/Logo";
import { Card, Page, PageHeader, Section } from "@/ui/Page";
import { useNotify } from "@/ui/Toasts";
import styles from "./AccountPage.module.css";
import { SignInScreen } from "./SignInScreen";
import { type TopographerChoice, TopographerFilter } from "./TopographerFilter";
import { useAuth } from "./useAuth";

const ROLE_LABELS = new Map([
  ["optician", "Opticien"],
  ["ophthalmologist", "Ophtalmologiste"],
  ["admin", "Administrateur"],
]);

export function AccountPage({ sources }: { sources: TopographerChoice }) {
  const { authenticated, accounts = [] } = useAuth().authStatus;
  if (!authenticated) return <SignInScreen />;

  return (
    <Page>
      <PageHeader title="Compte" subtitle="Orvane" />
      <UserCard />
      {accounts.length > 0 && (
        <Section
          title={
            <>
              Comptes rattachés <Badge tone="info">{accounts.length}</Badge>
            </>
          }
        >
          {accounts.map((account) => (
            <AccountCard key={account.number} account={account} />
          ))}
        </Section>
      )}
      <TopographerFilter {...sources} />
      <JournalCard />
    </Page>
  );
}

function UserCard() {
  const { authStatus, handleLogout } = useAuth();
  const { firstName, lastName, displayName, username, sessionRefused } = authStatus;
  return (
    <div className={styles.user}>
      <DottedWaves className={styles.waves} position="bottom" color={WHITE_DOTS} intensity={0.4} animated />
      <Avatar
        size="lg"
        lastName={lastName || displayName || username}
        firstName={firstName || displayName?.split(" ")[1]}
      />
      <div className={styles.identity}>
        <h2>{displayName || joinPresent([firstName, lastName], " ").trim() || username}</h2>
        <p>{username}</p>
        {sessionRefused ? (
          <Badge
            tone="warning"
            title="Orvane n'accepte plus cette session : déconnectez-vous puis reconnectez-vous"
          >
            Session expirée
          </Badge>
        ) : (
          <Badge tone="success">Connecté</Badge>
        )}
      </div>
      <div className={styles.leave}>
        <Button variant="onBrand" icon={LogOut} onClick={handleLogout}>
          Déconnexion
        </Button>
        <Signature />
      </div>
    </div>
  );
}

function AccountCard({ account }: { account: ClientAccount }) {
  const { number, role, zipCode, city, country, phone, email } = account;
  const place = joinPresent([zipCode, city], " ").trim();
  const details = [
    ["Localisation", place && joinPresent([place, country && `(${country})`], " ")],
    ["Téléphone", phone],
    ["Email", email],
  ].filter(([, value]) => value);

  return (
    <Card title={`Compte n° ${number}`} actions={role && <Badge>{ROLE_LABELS.get(role) ?? role}</Badge>}>
      {details.length > 0 && (
        <dl className={styles.details}>
          {details.map(([label, value]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      )}
    </Card>
  );
}

const REVEAL_REFUSED = "Impossible d'ouvrir le dossier du journal";

function JournalCard() {
  const notify = useNotify();
  const reveal = () =>
    reveal_journal().then(
      (reply) => {
        if (reply.success) return;
        const folder = "folder" in reply ? reply.folder : undefined;
        notify("error", "Journal non ouvert", joinPresent([reply.error ?? REVEAL_REFUSED, folder], " : "));
      },
      (error) => notify("error", "Journal non ouvert", errorText(error)),
    );
  return (
    <Card
      title="Journal du logiciel"
      actions={
        <Button variant="text" size="sm" icon={FileText} onClick={reveal}>
          Afficher le journal
        </Button>
      }
    >
      <p className={styles.hint}>
        Le logiciel note sur ce poste ses lenteurs et ses erreurs, sans aucun nom de porteur. Si quelque chose
        rame ou ne marche pas, envoyez ce fichier à Tavrelis.
      </p>
    </Card>
  );
}
