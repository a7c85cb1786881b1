import { useEffect, useRef, useState } from "react";

/** Whether an element is on screen now, and whether it has ever been. */
export function useInView<T extends Element>() {
  const ref = useRef<T>(null);
  const [view, setView] = useState({ inView: false, seen: false });
  useEffect(() => {
    if (!ref.current) return;
    const observer = new IntersectionObserver((entries) => {
      const inView = entries[entries.length - 1].isIntersecting;
      setView((last) => (last.inView === inView ? last : { inView, seen: true }));
    });
    observer.observe(ref.current);
    return () => observer.disconnect();
  }, []);
  return { ref, ...view };
}
