import {
  type ReactNode,
  type SyntheticEvent,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
} from "react";
import { clear_saved_credentials } from "@/core/commands/application";
import {
  type AuthStatusReply,
  orvane_auth_status,
  orvane_login,
  orvane_logout,
  refresh_profile,
  type SignInReply,
} from "@/core/commands/auth";
import { requiredContext } from "@/core/context";
import { useEvent } from "@/core/events";
import { errorText } from "@/core/invoke";
import { useNavigation } from "@/core/navigation";
import { useLatest } from "@/core/useLatest";
import { STAFF_ROLE } from "@/domain/lens";
import { lengthProblem } from "@/domain/text";
import { useAsk } from "@/ui/Confirm";
import { useNotify } from "@/ui/Toasts";
import { recordSignInSaved } from "./drawnAhead";
import { settledAtStart, takeStartQuestions } from "./startQuestions";

const NOT_REMEMBERED = {
  title: "Connexion non mémorisée",
  message:
    "Le mot de passe n'a pas pu être gardé sur ce poste : il sera demandé au prochain démarrage. Le journal du logiciel en donne la raison.",
};

const SIGNED_OUT: AuthStatusReply = { authenticated: false, username: null };

/** The signed-in user, whose sign-in name may be typed in another letter case. */
const userOf = (status: AuthStatusReply | null) =>
  status?.authenticated && status.username ? status.username.toLowerCase() : null;

/** The longest address that mail carries. */
const LONGEST_USERNAME = 254;
/** Far beyond any password typed or generated; only a paste gone wrong is longer. */
const LONGEST_PASSWORD = 256;

/** Why a field of the form cannot be sent as it stands: its length, with the count. */
const signInProblems = (email: string, password: string) => ({
  email: lengthProblem(email, LONGEST_USERNAME),
  password: lengthProblem(password, LONGEST_PASSWORD),
});

const EMPTY_FORM = {
  loginEmail: "",
  loginPassword: "",
  showPassword: false,
  rememberMe: false,
  loginError: "",
};

function useAuthState() {
  const notify = useNotify();
  const ask = useAsk();
  const { navigate } = useNavigation();
  // The start's answers, when they came before the first screen and left nothing to do.
  const [settled] = useState(settledAtStart);
  const [authStatus, setAuthStatus] = useState(settled ?? SIGNED_OUT);
  const [authChecked, setAuthChecked] = useState(settled !== null);
  const [loginLoading, setLoginLoading] = useState(settled === null);
  const [form, setForm] = useState(EMPTY_FORM);
  const [history, setHistory] = useState({ signIns: 0, signOuts: 0 });
  const fill = (fields: Partial<typeof form>) => setForm((former) => ({ ...former, ...fields }));
  const record = (what: keyof typeof history) =>
    setHistory((former) => ({ ...former, [what]: former[what] + 1 }));

  // Moves on whenever the user changes, so that a status asked for before is not believed after.
  const era = useRef(0);
  // The fitter whose wearers the pages may hold, until they sign out.
  const signedInAs = useRef(userOf(settled));
  const storeStatus = useCallback(async (request: Promise<AuthStatusReply>) => {
    const askedIn = era.current;
    const status = await request;
    if (askedIn === era.current) {
      setAuthStatus(status);
      signedInAs.current = userOf(status) ?? signedInAs.current;
    }
    return status.authenticated;
  }, []);

  const readStatus = (request = orvane_auth_status()) =>
    storeStatus(request).catch((error) => console.error("Erreur statut auth:", error));

  async function enter() {
    era.current += 1;
    const former = signedInAs.current;
    const signedIn = await readStatus();
    // Another fitter signing in after a session that ended without a sign-out: nothing of the former one's
    // wearers stays on screen, as after a sign-out.
    if (former && signedInAs.current !== former) record("signOuts");
    record("signIns");
    return signedIn;
  }

  async function signInAutomatically(request: Promise<SignInReply>) {
    const { success, username, hadSaved, error, errorKind } = await request;
    if (success && username) {
      fill({ loginEmail: username, rememberMe: true });
      return enter();
    }
    if (!hadSaved || !error) return false;
    fill({ loginError: error });
    // A server that answered with an error of its own was reached: it is out of service, not out of reach.
    if (errorKind === "network" || errorKind === "server") {
      notify(
        "info",
        errorKind === "network" ? "Orvane injoignable" : "Orvane indisponible",
        "Vos identifiants restent enregistrés : la connexion reprendra au prochain démarrage.",
      );
    }
    return false;
  }

  async function start() {
    const { status, automatic } = takeStartQuestions();
    if (settled) return;
    const alreadySignedIn = readStatus(status);
    const signedIn = await signInAutomatically(automatic).catch((error) =>
      console.error("Erreur auto-login:", error),
    );
    navigate(signedIn || (await alreadySignedIn) ? "clients" : "account");
    setLoginLoading(false);
    setAuthChecked(true);
  }

  // Taken up as soon as the first screen is in place rather than once it is painted: a screen drawn before
  // the answers came waits for them, and a round trip asked only now overlaps the painting.
  const pendingStart = useRef<typeof start | null>(start);
  useLayoutEffect(() => {
    void pendingStart.current?.();
    pendingStart.current = null;
  }, []);

  // Signed in is not reachable: the sidebar says which of the two holds.
  useEvent("platform-reach", ({ reachable, sessionRefused = false }) =>
    setAuthStatus((former) =>
      former.reachable === reachable && (former.sessionRefused ?? false) === sessionRefused
        ? former
        : { ...former, reachable, sessionRefused },
    ),
  );

  const problems = signInProblems(form.loginEmail, form.loginPassword);

  async function handleLogin(event: SyntheticEvent) {
    event.preventDefault();
    // Nothing that the form refuses is sent, whatever way it was submitted.
    if (problems.email || problems.password) return;
    setLoginLoading(true);
    fill({ loginError: "" });
    try {
      const reply = await orvane_login(form.loginEmail, form.loginPassword, form.rememberMe);
      if (!reply.success) throw reply.error || "Connexion impossible";
      // Not remembered, nothing is saved any more: the core forgets what was.
      const remembered = form.rememberMe && reply.remembered === true;
      recordSignInSaved(remembered);
      fill({ loginPassword: "" });
      await enter();
      notify("success", "Connecté à Orvane", "Vos porteurs se synchronisent en arrière-plan.");
      if (form.rememberMe && !remembered) notify("info", NOT_REMEMBERED.title, NOT_REMEMBERED.message);
      navigate("clients");
    } catch (error) {
      fill({ loginError: errorText(error) });
    } finally {
      setLoginLoading(false);
    }
  }

  async function handleLogout() {
    const confirmed = await ask({
      title: "Se déconnecter ?",
      message: "Les identifiants enregistrés sur ce poste seront effacés.",
      confirmLabel: "Se déconnecter",
    });
    if (!confirmed) return;
    for (const step of [orvane_logout, clear_saved_credentials]) {
      await step().catch((error) => console.error("Erreur déconnexion:", error));
    }
    recordSignInSaved(false);
    era.current += 1;
    signedInAs.current = null;
    setAuthStatus(SIGNED_OUT);
    setForm(EMPTY_FORM);
    record("signOuts");
  }

  function refreshProfile() {
    if (authStatus.authenticated) storeStatus(refresh_profile()).catch(() => {});
  }

  return {
    authStatus,
    /** One of the maker's own people. */
    isStaff: (authStatus.role ?? authStatus.accounts?.[0]?.role) === STAFF_ROLE,
    /** True once the automatic sign-in has been tried. */
    authChecked,
    loginLoading,
    ...form,
    /** Per field, the reason it cannot be sent as it stands, or null. */
    loginProblems: problems,
    ...history,
    setLoginEmail: (loginEmail: string) => fill({ loginEmail }),
    setLoginPassword: (loginPassword: string) => fill({ loginPassword }),
    setShowPassword: (showPassword: boolean) => fill({ showPassword }),
    setRememberMe: (rememberMe: boolean) => fill({ rememberMe }),
    handleLogin,
    handleLogout,
    refreshProfile,
  };
}

const [AuthContext, useAuth] = requiredContext<ReturnType<typeof useAuthState>>("useAuth");

export { useAuth };

export function AuthProvider({ children }: { children: ReactNode }) {
  return <AuthContext value={useAuthState()}>{children}</AuthContext>;
}

function useOnIncrease(count: number, react: () => unknown) {
  const latest = useLatest(react);
  const seen = useRef(count);
  useEffect(() => {
    if (count > seen.current) latest.current();
    seen.current = count;
  }, [count, latest]);
}

/** Runs after each successful sign-in, automatic or by the form. */
export const useOnSignIn = (react: () => unknown) => useOnIncrease(useAuth().signIns, react);

/** Runs after the fitter has signed out. */
export const useOnSignOut = (react: () => unknown) => useOnIncrease(useAuth().signOuts, react);
