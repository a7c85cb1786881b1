import { Camera, CircleUserRound, type LucideIcon, UsersRound, Zap } from "lucide-react";
import { useCallback, useMemo, useState } from "react";
import type { PhoneDataSource } from "../data/data-source";
import type { PatientContext, PhoneTab } from "../navigation";
import { PatientPresentation } from "../patient/PatientPresentation";
import { feedback } from "../shell/feedback";
import { Stack, type StackEntry } from "./Stack";

const TABS: readonly { tab: PhoneTab; label: string; icon: LucideIcon }[] = [
  { tab: "wearers", label: "Porteurs", icon: UsersRound },
  { tab: "photos", label: "Photos", icon: Camera },
  { tab: "studio", label: "Calcul express", icon: Zap },
  { tab: "account", label: "Compte", icon: CircleUserRound },
];

const ROOTS = Object.fromEntries(TABS.map(({ tab }) => [tab, [{ key: 0, route: { name: tab } }]])) as Record<
  PhoneTab,
  StackEntry[]
>;

interface TabsProps {
  source: PhoneDataSource;
  current: PhoneTab;
  onChange: (tab: PhoneTab) => void;
  signOut: () => void;
}

/** Four stacks of screens, all of which stay mounted, and the bar that chooses among them. */
export function Tabs({ source, current, onChange, signOut }: TabsProps) {
  const [stacks, setStacks] = useState(ROOTS);
  const [patient, openPatient] = useState<PatientContext | null>(null);
  const setStack = useCallback(
    (tab: PhoneTab, entries: StackEntry[]) => setStacks((former) => ({ ...former, [tab]: entries })),
    [],
  );
  // The same for as long as the source and the user are, so that a change in one stack leaves the others be.
  const app = useMemo(() => ({ source, openPatient, signOut }), [source, signOut]);

  function choose(tab: PhoneTab) {
    feedback.tick();
    if (tab === current) setStack(tab, ROOTS[tab]);
    else onChange(tab);
  }

  return (
    <div className="m-app">
      <main>
        {TABS.map(({ tab }) => (
          <Stack
            key={tab}
            tab={tab}
            entries={stacks[tab]}
            onChange={setStack}
            current={tab === current}
            app={app}
          />
        ))}
      </main>
      <nav className="m-tabbar" aria-label="Onglets">
        {TABS.map(({ tab, label, icon: Icon }) => (
          <button key={tab} type="button" aria-current={tab === current} onClick={() => choose(tab)}>
            <Icon size={24} />
            {label}
            {tab === "account" && source.kind === "demo" && <span className="m-badge">Démo</span>}
          </button>
        ))}
      </nav>
      {patient && current === "wearers" && (
        <PatientPresentation source={source} ctx={patient} onClose={() => openPatient(null)} />
      )}
    </div>
  );
}
