import { LogIn } from "lucide-react";
import type { ReactNode } from "react";
import { useNavigation } from "@/core/navigation";
import { Button } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { Spinner } from "@/ui/Progress";
import { useAuth } from "./useAuth";

interface SignedInOnlyProps {
  /** Of the invitation to sign in. */
  title: string;
  hint: string;
  children: ReactNode;
}

/** The content of a page that needs an account; in its place, the wait for the session or the way to sign in. */
export function SignedInOnly({ title, hint, children }: SignedInOnlyProps) {
  const { authStatus, authChecked } = useAuth();
  const { navigate } = useNavigation();
  if (!authChecked)
    return (
      <EmptyState icon={Spinner} title="Connexion à Orvane…" hint="Reprise de votre session enregistrée." />
    );
  if (authStatus.authenticated) return children;
  return (
    <EmptyState
      icon={LogIn}
      title={title}
      hint={hint}
      action={
        <Button variant="primary" onClick={() => navigate("account")}>
          Se connecter
        </Button>
      }
    />
  );
}
