import { Eye, EyeOff, Radar, ScanEye, WifiOff } from "lucide-react";
import { memo, useLayoutEffect, useRef } from "react";
import { Button, IconButton } from "@/ui/Button";
import { cx } from "@/ui/cx";
import { DottedWaves, WHITE_DOTS } from "@/ui/DottedWaves";
import { Checkbox, Field, TextInput } from "@/ui/Field";
import { Logo, Signature } from "@/ui/Logo";
import { Notice } from "@/ui/Notice";
import { Page } from "@/ui/Page";
import styles from "./SignInScreen.module.css";
import { useAuth } from "./useAuth";

const SELLING_POINTS = [
  { icon: Radar, text: "Vos topographies importées en un clic" },
  { icon: ScanEye, text: "L'image fluo simulée avant la commande" },
  { icon: WifiOff, text: "Vos porteurs Orvane, même hors connexion" },
];

// Drawn again only for what its form reads, not whenever the account page is.
export const SignInScreen = memo(function SignInScreen() {
  return (
    <Page>
      <div className={styles.card}>
        <section className={styles.brand}>
          <DottedWaves color={WHITE_DOTS} intensity={0.45} animated />
          <DottedWaves position="bottom" color={WHITE_DOTS} intensity={0.35} animated />
          <p className={styles.maker}>Tavrelis</p>
          <h1>Orvane</h1>
          <Signature />
          <ul>
            {SELLING_POINTS.map(({ icon: Icon, text }) => (
              <li key={text}>
                <Icon />
                {text}
              </li>
            ))}
          </ul>
        </section>
        <SignInForm />
      </div>
    </Page>
  );
});

function SignInForm() {
  const auth = useAuth();
  const form = useRef<HTMLFormElement>(null);
  // The form is shown as soon as the page is read, before its code runs: what was typed into it meanwhile is
  // taken up once the code has taken it over.
  useLayoutEffect(() => {
    const field = (name: string) => form.current?.elements.namedItem(name) as HTMLInputElement | null;
    const [email, password, remember] = [field("email"), field("password"), field("remember")];
    if (email && email.value !== auth.loginEmail) auth.setLoginEmail(email.value);
    if (password && password.value !== auth.loginPassword) auth.setLoginPassword(password.value);
    if (remember && remember.checked !== auth.rememberMe) auth.setRememberMe(remember.checked);
  }, []);
  const tooLong = Boolean(auth.loginProblems.email || auth.loginProblems.password);
  return (
    <form ref={form} className={styles.form} onSubmit={auth.handleLogin}>
      <Logo size={40} />
      <p>Connectez-vous avec votre compte Orvane.</p>
      <Field label="Email" error={auth.loginProblems.email}>
        <TextInput
          type="email"
          name="email"
          required
          autoFocus
          placeholder="prenom@exemple.fr"
          value={auth.loginEmail}
          onChange={auth.setLoginEmail}
        />
      </Field>
      <div className={cx(styles.password, auth.loginProblems.password && styles.refused)}>
        <Field label="Mot de passe" error={auth.loginProblems.password}>
          <TextInput
            type={auth.showPassword ? "text" : "password"}
            name="password"
            required
            placeholder="Mot de passe"
            value={auth.loginPassword}
            onChange={auth.setLoginPassword}
          />
        </Field>
        <IconButton
          size="sm"
          icon={auth.showPassword ? EyeOff : Eye}
          label={auth.showPassword ? "Masquer" : "Afficher"}
          onClick={() => auth.setShowPassword(!auth.showPassword)}
        />
      </div>
      <div className={styles.submit}>
        <Checkbox name="remember" checked={auth.rememberMe} onChange={auth.setRememberMe}>
          Se souvenir de moi
        </Checkbox>
        <Button
          type="submit"
          variant="primary"
          busy={auth.loginLoading}
          disabled={!auth.loginEmail || !auth.loginPassword || tooLong}
          title={
            !auth.loginEmail || !auth.loginPassword
              ? "Saisissez votre e-mail et votre mot de passe"
              : tooLong
                ? "Raccourcissez le champ signalé"
                : undefined
          }
        >
          {auth.loginLoading ? "Connexion…" : "Se connecter"}
        </Button>
      </div>
      {auth.loginError && <Notice tone="error">{auth.loginError}</Notice>}
    </form>
  );
}
