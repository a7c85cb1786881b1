import { useEffect, useState } from "react";

/** Those who wait, the first come first. */
const queue = new Set<() => void>();
let timer: ReturnType<typeof setTimeout> | null = null;

function serveNext() {
  const [next] = queue;
  queue.delete(next);
  next?.();
  timer = queue.size > 0 ? setTimeout(serveNext) : null;
}

/** Turns true soon after `wanted` does, and stays so. Callers are served one a task, so that their work never adds up. */
export function useTurn(wanted: boolean): boolean {
  const [served, setServed] = useState(false);
  useEffect(() => {
    if (!wanted || served) return;
    const serve = () => setServed(true);
    queue.add(serve);
    if (timer === null) timer = setTimeout(serveNext);
    return () => void queue.delete(serve);
  }, [wanted, served]);
  return served;
}
