import "./frame.css";
import { useEffect, useState } from "react";
import { auto_login_saved } from "@/core/commands/auth";
import type { PhoneDataSource } from "../data/data-source";
import { createPlatformSource } from "../data/platform-source";
import { Loading } from "../kit/pieces";
import { connectSession } from "../link/link-store";
import { LINK_PREFIX } from "../link/session-link";
import type { PhoneTab } from "../navigation";
import { phoneShell, shellOnPhone } from "../shell";
import { rehearseStart } from "./rehearsal";
import { SignInScreen } from "./SignInScreen";
import { Tabs } from "./Tabs";

/** Starting, then the sign-in screen or the tabs. */
export function PhoneApp() {
  const [booting, setBooting] = useState(() => phoneShell() !== null);
  const [source, setSource] = useState<PhoneDataSource | null>(null);
  const [tab, setTab] = useState<PhoneTab>("wearers");

  useEffect(() => {
    if (!phoneShell()) return;
    auto_login_saved()
      .then(({ success }) => success && setSource(createPlatformSource()))
      .catch(() => {})
      .finally(() => setBooting(false));
  }, []);

  useEffect(
    () =>
      shellOnPhone()?.watchLinks((links) => {
        const link = links.find((text) => text.startsWith(LINK_PREFIX));
        if (!link) return;
        setTab("photos");
        connectSession(link);
      }),
    [],
  );

  // While the first screens of a start are left alone: the wait, the sign-in screen, the list of wearers.
  useEffect(() => rehearseStart(), [booting, source]);

  async function signOut() {
    await source?.signOut().catch(() => {});
    setSource(null);
    setTab("wearers");
  }

  if (booting)
    return (
      <main className="m-boot m-dark">
        <Loading />
      </main>
    );
  if (!source) return <SignInScreen onEnter={setSource} />;
  return <Tabs source={source} current={tab} onChange={setTab} signOut={signOut} />;
}
