import { LifeBuoy, SearchX } from "lucide-react";
import { useState } from "react";
import { useNavigation } from "@/core/navigation";
import {
  momentText,
  newAnswersText,
  type Share,
  shareBadge,
  shareMatches,
  shareName,
} from "@/domain/support";
import { countLabel, joinPresent } from "@/domain/text";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { SearchInput } from "@/ui/Field";
import { ListPage } from "../lists/ListPage";
import styles from "../lists/lists.module.css";
import { RequestCard } from "../lists/RequestCard";
import { ShareThread } from "./ShareThread";
import { useShares } from "./useShares";

const detailsOf = ({ dossierLabel, submittedAt, createdAt, messageCount = 0, lastMessageAt }: Share) =>
  joinPresent([
    dossierLabel,
    submittedAt ? `Partagé le ${momentText(submittedAt)}` : `Commencé le ${momentText(createdAt)}`,
    messageCount > 1 && lastMessageAt && `${messageCount} messages · dernier le ${momentText(lastMessageAt)}`,
  ]);

export function AssistancePage() {
  const shares = useShares();
  const { navigate } = useNavigation();
  const [query, setQuery] = useState("");
  const [opened, setOpened] = useState<Share | null>(null);
  const count = shares.items.length;
  const found = shares.items.filter((share) => shareMatches(share, query));

  return (
    <ListPage
      title="Assistance"
      subtitle={
        count > 0
          ? joinPresent([
              countLabel(count, "dossier partagé", "dossiers partagés"),
              newAnswersText(shares.unread),
            ])
          : "Vos dossiers partagés avec l'assistance technique Tavrelis"
      }
      list={shares}
      refreshTitle="Relire le statut et les réponses"
      signedOut={{
        title: "Connectez-vous pour partager un dossier",
        hint: "Les dossiers partent avec votre compte Orvane : l'assistance sait qui écrit et peut vous répondre.",
      }}
      unavailable="Dossiers partagés indisponibles"
      empty={{
        icon: LifeBuoy,
        title: "Aucun dossier partagé",
        hint: "Ouvrez le dossier d'un porteur puis « Partager avec l'assistance » : topographies, photos, vidéos et contrôles partent ensemble, et la réponse arrive ici.",
        action: <Button onClick={() => navigate("clients")}>Choisir un porteur</Button>,
      }}
    >
      <SearchInput placeholder="Rechercher — porteur, dossier, référence" value={query} onChange={setQuery} />
      {found.length === 0 && (
        <EmptyState icon={SearchX} title="Aucun dossier ne correspond" hint="Changez la recherche." />
      )}
      <ul className={styles.cards} aria-label="Dossiers partagés">
        {found.map((share, position) => (
          <RequestCard
            key={share.id}
            position={position}
            reference={share.reference}
            title={shareName(share)}
            openTitle="Ouvrir l'échange avec l'assistance"
            status={shareBadge(share)}
            unread={share.unread}
            details={detailsOf(share)}
            onOpen={() => setOpened(share)}
          />
        ))}
      </ul>
      {opened && <ShareThread share={opened} onClose={() => setOpened(null)} />}
    </ListPage>
  );
}
