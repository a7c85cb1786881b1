import { LucideProvider } from "lucide-react";
import { type ReactNode, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { answerWindowClosing } from "@/core/closing";
import { ConfirmProvider } from "./Confirm";
import { ErrorBoundary } from "./ErrorBoundary";
import { ToastCentre } from "./Toasts";

/** Shows an application in the page's root element, inside what every screen relies on. */
export function mount(application: ReactNode): void {
  const root = document.getElementById("root");
  if (!root) throw new Error("The page has no root element");
  answerWindowClosing();
  createRoot(root).render(
    <StrictMode>
      <LucideProvider size={18} strokeWidth={1.7}>
        <ErrorBoundary>
          <ToastCentre>
            <ConfirmProvider>{application}</ConfirmProvider>
          </ToastCentre>
        </ErrorBoundary>
      </LucideProvider>
    </StrictMode>,
  );
}
