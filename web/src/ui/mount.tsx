import { LucideProvider } from "lucide-react";
import { type ReactNode, StrictMode, useLayoutEffect } from "react";
import { createRoot, hydrateRoot, type Root } from "react-dom/client";
import { answerWindowClosing } from "@/core/closing";
import { ConfirmProvider } from "./Confirm";
import { ErrorBoundary } from "./ErrorBoundary";
import { ToastCentre } from "./Toasts";

/** An application inside what every screen relies on. `onDrawn` runs once its first drawing is in place. */
export function withEssentials(application: ReactNode, onDrawn = () => {}): ReactNode {
  return (
    <StrictMode>
      <LucideProvider size={18} strokeWidth={1.7}>
        <ErrorBoundary>
          <ToastCentre>
            <ConfirmProvider>
              <Drawn onDrawn={onDrawn}>{application}</Drawn>
            </ConfirmProvider>
          </ToastCentre>
        </ErrorBoundary>
      </LucideProvider>
    </StrictMode>
  );
}

function Drawn({ onDrawn, children }: { onDrawn: () => void; children: ReactNode }) {
  useLayoutEffect(onDrawn, []);
  return children;
}

/** Marks the root while it holds the first screen drawn when the page was built, not yet taken over. */
const DRAWN_AHEAD = "data-drawn-ahead";

function rootElement(): HTMLElement {
  const root = document.getElementById("root");
  if (!root) throw new Error("The page has no root element");
  return root;
}

/** Takes away the screen that the page held ahead of its code, when the start leads to another. */
export function discardDrawnAhead(): void {
  const root = rootElement();
  root.replaceChildren();
  root.removeAttribute(DRAWN_AHEAD);
  document.documentElement.removeAttribute("data-start-elsewhere");
}

/**
 * Shows an application in the page's root element. With `drawnAhead`, the root may already hold the
 * application's first screen, drawn when the page was built: it is taken over as it stands, and whatever
 * the user has typed into it is kept.
 */
export function mount(application: ReactNode, { drawnAhead = false } = {}): Root {
  const element = rootElement();
  answerWindowClosing();
  let root: Root;
  if (drawnAhead && element.hasAttribute(DRAWN_AHEAD))
    root = hydrateRoot(element, withEssentials(application));
  else {
    root = createRoot(element);
    root.render(withEssentials(application));
  }
  element.removeAttribute(DRAWN_AHEAD);
  return root;
}
