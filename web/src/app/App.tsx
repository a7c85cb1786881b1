import { useState } from "react";
import { useNavigation } from "@/core/navigation";
import { UpdateBanner } from "@/features/update";
import { DottedWaves } from "@/ui/DottedWaves";
import styles from "./App.module.css";
import { CurrentPage } from "./CurrentPage";
import { IntakeDialogs } from "./IntakeDialogs";
import { Providers } from "./Providers";
import { Sidebar } from "./sidebar/Sidebar";
import { useLongTaskMonitor } from "./useLongTaskMonitor";
import { useSidebarState } from "./useSidebarState";

export function App() {
  return (
    <Providers>
      <Frame />
    </Providers>
  );
}

function Frame() {
  const [parkedOpen, setParkedOpen] = useState(false);
  useLongTaskMonitor(useNavigation().page);
  return (
    <div className={styles.frame}>
      <FrameSidebar parkedOpen={parkedOpen} onParkedOpen={setParkedOpen} />
      <main className={styles.main}>
        <DottedWaves className={styles.waves} intensity={0.3} />
        <CurrentPage onShowParked={() => setParkedOpen(true)} />
      </main>
      <IntakeDialogs />
      <UpdateBanner />
    </div>
  );
}

// Its badges and status lines follow several areas: when one of them changes, only the sidebar is drawn
// again, not the page beside it.
function FrameSidebar(props: { parkedOpen: boolean; onParkedOpen: (open: boolean) => void }) {
  return <Sidebar {...useSidebarState()} {...props} />;
}
