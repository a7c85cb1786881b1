import { type RefObject, useCallback, useEffect, useRef, useState } from "react";
import { useWearerSession } from "@/features/session";

/** How much of the page's top the compact bar takes, and where a chosen consultation begins below it. */
const BAR_HEIGHT = 64;
const CONSULTATION_TOP = 76;

type Part = RefObject<HTMLElement | null>;

/** Knows when the header has scrolled away, and brings a consultation into view once it is loaded. */
export function usePageScroll(page: Part, header: Part, timeLine: Part) {
  const { selectedFile, fileError, openFileDetails } = useWearerSession();
  const [headerHidden, setHeaderHidden] = useState(false);
  const [awaited, setAwaited] = useState<string | null>(null);
  const frame = useRef(0);

  useEffect(() => {
    if (!header.current) return;
    const observer = new IntersectionObserver(
      (entries) => setHeaderHidden(entries.at(-1)?.isIntersecting === false),
      { root: page.current, rootMargin: `-${BAR_HEIGHT}px 0px 0px` },
    );
    observer.observe(header.current);
    return () => observer.disconnect();
  }, [page, header]);

  const arrived = awaited !== null && selectedFile?.fileId === awaited;
  useEffect(() => {
    if (arrived || fileError) setAwaited(null);
    if (!arrived) return;
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(() => {
      if (!timeLine.current) return;
      const { offsetTop, offsetHeight } = timeLine.current;
      page.current?.scrollTo({
        top: Math.max(0, offsetTop + offsetHeight - CONSULTATION_TOP),
        behavior: "smooth",
      });
    });
  }, [arrived, fileError, page, timeLine]);

  const select = useCallback(
    (fileId: string) => {
      void openFileDetails(fileId);
      setAwaited(fileId);
    },
    [openFileDetails],
  );
  return { headerHidden, select, scrollToTop: () => page.current?.scrollTo({ top: 0, behavior: "smooth" }) };
}
