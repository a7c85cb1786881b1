import { useLoad } from "@/core/useLoad";
import { Button } from "../kit/controls";
import { RootScreen } from "../kit/Screen";
import { usePhone } from "../navigation";
import { phoneShell } from "../shell";

const TEXTS = {
  demo: {
    overline: "Mode démo",
    about:
      "Porteurs fictifs et topographies de synthèse. Les calculs de lentilles et les simulations sont les vrais moteurs.",
    leave: "Quitter la démo",
  },
  orvane: {
    overline: "Connecté à Orvane",
    about:
      "Porteurs et dossiers lus dans Orvane, gardés en cache sur ce téléphone pour rester consultables hors connexion.",
    leave: "Se déconnecter",
  },
};

const ABILITIES = [
  ["Simulation fluo", "10 ortho-K · 23 rigides"],
  ["Calcul 1ère intention", "10 modèles ortho-K"],
  ["Photos de fluo", "Restent sur l'appareil"],
];

export function AccountScreen() {
  const { source, signOut } = usePhone();
  const account = useLoad("account", source.accountLabel).value;
  const version = useLoad("version", async () => phoneShell()?.version()).value;
  const { overline, about, leave } = TEXTS[source.kind];
  return (
    <RootScreen title="Compte">
      <section className="m-card">
        <header>
          <p className="m-overline">{overline}</p>
          <h2>{account ?? "…"}</h2>
        </header>
        <p className="m-soft">{about}</p>
      </section>
      <section className="m-card">
        <h2 className="m-overline">Sur ce téléphone</h2>
        <dl className="m-facts">
          {[...ABILITIES, ...(version ? [["Version", version]] : [])].map(([name, value]) => (
            <div key={name}>
              <dt>{name}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      </section>
      <Button variant="danger" onClick={signOut}>
        {leave}
      </Button>
    </RootScreen>
  );
}
