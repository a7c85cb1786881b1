import "./list.css";
import { ChevronRight, RefreshCw, Search } from "lucide-react";
import { use, useEffect } from "react";
import { useLoad } from "@/core/useLoad";
import { family_badge } from "@/domain/lens";
import { countLabel, joinPresent } from "@/domain/text";
import { ageText, spokenName } from "@/domain/wearers/wearer";
import { cx } from "@/ui/cx";
import type { WearerRow } from "../data/data-source";
import { prepareWhileIdle } from "../kit/ahead";
import { Empty, ErrorBanner, Initials, Loading, tinted, WearerName } from "../kit/pieces";
import { RootScreen } from "../kit/Screen";
import { useViewport } from "../kit/useViewport";
import { OnScreen, usePhone } from "../navigation";
import { feedback } from "../shell/feedback";
import { wearerScreenSteps } from "./ahead";
import { relativeDate } from "./texts";
import { useWearerList } from "./useWearerList";

const NO_MATCH = { title: "Aucun porteur trouvé", hint: "Vérifiez l'orthographe ou cherchez par prénom." };
const NO_WEARER = { title: "Aucun porteur", hint: "Synchronisez la liste depuis Orvane." };

export function WearerListScreen() {
  const { source } = usePhone();
  const account = useLoad("account", source.accountLabel).value;
  const { query, setQuery, rows, error, syncing, sync } = useWearerList(source);
  const loading = rows ? rows.length === 0 && syncing : !error;

  return (
    <RootScreen
      title="Porteurs"
      subtitle={joinPresent([account, rows && countLabel(rows.length, "porteur")])}
      joined
      actions={
        <button
          type="button"
          className={cx("m-icon-button", syncing && "is-spinning")}
          aria-label="Synchroniser"
          disabled={syncing}
          onClick={sync}
        >
          <RefreshCw size={21} />
        </button>
      }
    >
      <label className="m-search">
        <Search />
        <input
          type="search"
          aria-label="Chercher un porteur"
          placeholder="Nom, prénom…"
          autoCorrect="off"
          autoCapitalize="none"
          spellCheck={false}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </label>
      <ErrorBanner text={error} />
      {loading && <Loading />}
      {!loading && rows?.length === 0 && <Empty {...(query.trim() ? NO_MATCH : NO_WEARER)} />}
      {rows?.[0] && <FirstWearerPrepared id={rows[0].id} />}
      <ul className="m-wearers">
        {rows?.map((row) => (
          <Row key={row.id} wearer={row} />
        ))}
      </ul>
    </RootScreen>
  );
}

/**
 * While the list is shown and left alone, its first wearer's screen is made ready to open. A component of its
 * own, so that the list is not drawn again when it is covered or uncovered.
 */
function FirstWearerPrepared({ id }: { id: string }) {
  const { source } = usePhone();
  const onScreen = use(OnScreen);
  const { width } = useViewport();
  useEffect(() => {
    if (onScreen) return prepareWhileIdle(wearerScreenSteps(source, id, width));
  }, [source, id, onScreen, width]);
  return null;
}

function Row({ wearer }: { wearer: WearerRow }) {
  const { push, source } = usePhone();
  const family = wearer.lastLensModel ? family_badge(wearer.lastLensModel) : null;
  const tint = family?.color ?? "var(--line-strong)";

  function open() {
    feedback.tick();
    push({ name: "wearer", id: wearer.id, title: spokenName(wearer) });
  }

  return (
    <li>
      <button type="button" onPointerDown={() => source.pressWearer?.(wearer.id)} onClick={open}>
        <Initials wearer={wearer} tint={tint} />
        <span className="m-wearers__name">
          <WearerName wearer={wearer} />
          <small>
            {joinPresent([ageText(wearer.birthDate), relativeDate(wearer.lastUpdate), wearer.ownerName])}
          </small>
        </span>
        {family && (
          <span className="m-wearers__family" style={tinted(tint)}>
            {family.label}
          </span>
        )}
        <ChevronRight />
      </button>
    </li>
  );
}
