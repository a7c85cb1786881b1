import { useRef } from "react";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import { Page } from "@/ui/Page";
import { CompactBar } from "./CompactBar";
import { Consultation } from "./Consultation";
import { Dialogs } from "./Dialogs";
import { PageDialogsProvider } from "./page-dialogs";
import { FileMenuProvider } from "./time-line/file-menu";
import { TimeLine } from "./time-line/TimeLine";
import { usePageScroll } from "./usePageScroll";
import { WearerFileNav } from "./WearerFileNav";
import { WearerHeader } from "./WearerHeader";
import styles from "./WearerPage.module.css";

export { rehearseEyeCards } from "./rehearsal";

/** The fitter's working surface for the open wearer. */
export function WearerPage({ wearer, onShowSessions }: { wearer: WearerSearchRow; onShowSessions(): void }) {
  const page = useRef<HTMLDivElement>(null);
  const header = useRef<HTMLElement>(null);
  const timeLine = useRef<HTMLElement>(null);
  const { headerHidden, select, scrollToTop } = usePageScroll(page, header, timeLine);

  return (
    <PageDialogsProvider>
      <FileMenuProvider>
        {headerHidden && <CompactBar wearer={wearer} onTop={scrollToTop} onSelect={select} />}
        <Page ref={page} className={`main-content ${styles.page}`}>
          <WearerFileNav wearer={wearer} onShowSessions={onShowSessions} />
          <WearerHeader ref={header} wearer={wearer} />
          <TimeLine ref={timeLine} onSelect={select} />
          <Consultation />
        </Page>
        <Dialogs wearer={wearer} />
      </FileMenuProvider>
    </PageDialogsProvider>
  );
}
