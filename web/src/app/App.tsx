import { useNavigation } from "@/core/navigation";
import { DottedWaves } from "@/ui/DottedWaves";
import styles from "./App.module.css";
import { CurrentPage } from "./CurrentPage";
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
  useLongTaskMonitor(useNavigation().page);
  return (
    <div className={styles.frame}>
      <Sidebar {...useSidebarState()} />
      <main className={styles.main}>
        <DottedWaves intensity={0.3} />
        <CurrentPage />
      </main>
    </div>
  );
}
