import { type FormEvent, useState } from "react";
import { orvane_login } from "@/core/commands/auth";
import { errorText, succeeded } from "@/core/invoke";
import { DottedWaves, WHITE_DOTS } from "@/ui/DottedWaves";
import { Logo, Signature } from "@/ui/Logo";
import type { PhoneDataSource } from "../data/data-source";
import { createDemoSource } from "../data/demo-source";
import { createPlatformSource } from "../data/platform-source";
import { Button } from "../kit/controls";
import { ErrorBanner } from "../kit/pieces";
import { presentationPictureSize } from "../patient/PatientPresentation";
import { phoneShell } from "../shell";
import { feedback } from "../shell/feedback";
import { topographyThumbSize } from "../wearers/EyeCards";

interface SignInProps {
  onEnter: (source: PhoneDataSource) => void;
}

export function SignInScreen({ onEnter }: SignInProps) {
  // Signed in without the password kept: only going on is offered, not the demo beside the session.
  const [notKept, setNotKept] = useState(false);
  function startDemo() {
    feedback.impact();
    const [width, pixelRatio] = [window.innerWidth, window.devicePixelRatio];
    onEnter(
      createDemoSource(new Date(), {
        wearer: { size: topographyThumbSize(width), pixelRatio },
        presentation: { size: presentationPictureSize(width), pixelRatio },
      }),
    );
  }
  return (
    <main className="m-login">
      <DottedWaves color={WHITE_DOTS} intensity={0.32} animated />
      <header>
        <Logo size={58} />
        <Signature />
      </header>
      <div className="m-card">
        {notKept ? (
          <div className="m-column">
            <p className="m-note" role="status">
              Connecté, mais ce téléphone n'a pas pu garder le mot de passe : il sera demandé au prochain
              lancement.
            </p>
            <Button variant="primary" onClick={() => onEnter(createPlatformSource())}>
              Continuer
            </Button>
          </div>
        ) : (
          <>
            {phoneShell() ? (
              <SignInForm onEnter={onEnter} onNotKept={() => setNotKept(true)} />
            ) : (
              <p className="m-note">La connexion Orvane est disponible dans l'application installée.</p>
            )}
            <p className="m-login__or">ou</p>
            <Button onClick={startDemo}>Découvrir en mode démo</Button>
            <p className="m-note">Porteurs fictifs, calculs réels. Rien ne quitte le téléphone.</p>
          </>
        )}
      </div>
    </main>
  );
}

function SignInForm({ onEnter, onNotKept }: SignInProps & { onNotKept(): void }) {
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [remember, setRemember] = useState(true);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  async function submit(event: FormEvent) {
    event.preventDefault();
    setBusy(true);
    setError(null);
    try {
      const reply = await succeeded(orvane_login(email.trim(), password, remember), "Connexion impossible");
      feedback.success();
      // The fitter who asked to stay signed in learns here that the next start will ask again.
      if (remember && reply.remembered !== true) onNotKept();
      else onEnter(createPlatformSource());
    } catch (failure) {
      feedback.impact("rigid");
      setError(errorText(failure));
      setBusy(false);
    }
  }

  return (
    <form className="m-column" noValidate onSubmit={submit}>
      <label className="m-field">
        E-mail Orvane
        <input
          type="email"
          autoComplete="username"
          autoCapitalize="none"
          placeholder="prenom@cabinet.example"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
        />
      </label>
      <label className="m-field">
        Mot de passe
        <input
          type="password"
          autoComplete="current-password"
          value={password}
          onChange={(event) => setPassword(event.target.value)}
        />
      </label>
      <label className="m-login__remember">
        <input type="checkbox" checked={remember} onChange={(event) => setRemember(event.target.checked)} />
        Rester connecté sur ce téléphone
      </label>
      <ErrorBanner text={error} />
      <Button type="submit" variant="primary" busy={busy} disabled={!email.trim() || !password}>
        Se connecter
      </Button>
    </form>
  );
}
