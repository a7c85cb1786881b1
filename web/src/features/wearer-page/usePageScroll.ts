import { type RefObject, useCallback, useEffect, useState } from "react";
import { useWearerSession } from "@/features/session";

/** How much of the page's top the compact bar takes, and where a chosen consultation begins below it. */
const BAR_HEIGHT = 64;
const CONSULTATION_TOP = 76;
/** The time line stays in place long enough for the second press of a double click, which renames. */
const SECOND_CLICK_MS = 280;

type Part = RefObject<HTMLElement | null>;

/** Knows when the header has scrolled away, and brings into view a loaded consultation or a name being edited. */
export function usePageScroll(page: Part, header: Part, timeLine: Part) {
  const { currentFileId, fileLoading, fileError, renamingFileId, openFileDetails } = useWearerSession();
  const [headerHidden, setHeaderHidden] = useState(false);
  // `shown` is set in place: it changes nothing that is drawn.
  const [awaited, setAwaited] = useState<{ fileId: string; shown: boolean } | null>(null);

  useEffect(() => {
    if (!header.current) return;
    const observer = new IntersectionObserver(
      (entries) => setHeaderHidden(entries.at(-1)?.isIntersecting === false),
      { root: page.current, rootMargin: `-${BAR_HEIGHT}px 0px 0px` },
    );
    observer.observe(header.current);
    return () => observer.disconnect();
  }, [page, header]);

  useEffect(() => {
    if (fileError || renamingFileId) setAwaited(null);
  }, [fileError, renamingFileId]);

  useEffect(() => {
    if (renamingFileId) timeLine.current?.scrollIntoView({ block: "center", behavior: "smooth" });
  }, [renamingFileId, timeLine]);

  const arrival = awaited?.fileId === currentFileId && !fileLoading && !fileError ? awaited : null;
  useEffect(() => {
    if (!arrival || arrival.shown) return;
    const timer = setTimeout(() => {
      arrival.shown = true;
      if (!timeLine.current) return;
      const { offsetTop, offsetHeight } = timeLine.current;
      page.current?.scrollTo({
        top: Math.max(0, offsetTop + offsetHeight - CONSULTATION_TOP),
        behavior: "smooth",
      });
    }, SECOND_CLICK_MS);
    return () => clearTimeout(timer);
  }, [arrival, page, timeLine]);

  const select = useCallback(
    (fileId: string) => {
      void openFileDetails(fileId);
      setAwaited({ fileId, shown: false });
    },
    [openFileDetails],
  );
  return { headerHidden, select, scrollToTop: () => page.current?.scrollTo({ top: 0, behavior: "smooth" }) };
}
