import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import type { FileView } from "@/domain/visits";
import type { PhoneDataSource, WearerWithFiles } from "../data/data-source";
import type { Step } from "../kit/ahead";
import { NavigationContext, OnScreen, type PhoneNavigation } from "../navigation";
import { forgetTopographiesRead } from "../studio/read-topographies";
import { madeUpRecord } from "../studio/rehearsal";
import { WearerScreen } from "./WearerScreen";

/** A topography of the size that instruments commonly measure. */
const MERIDIANS = 72;
const RINGS = 32;

const ID = "rehearsal";
const TITLE = "Porteur";
const DAY_MS = 86_400_000;

/** A wearer of the platform with one file, both eyes fitted with an ortho-K lens on the made-up eye. */
function madeUpWearer() {
  const { points, eye } = madeUpRecord(MERIDIANS, RINGS);
  const created = new Date(Date.now() - 40 * DAY_MS).toISOString();
  const read: WearerWithFiles = {
    wearer: { id: ID, firstName: "Exemple", lastName: TITLE, birthDate: "2015-06-01", lastUpdate: created },
    files: [{ id: ID, createdAt: created, lastUpdate: created }],
  };
  const file: FileView = { fileId: ID, eyes: [eye, { ...eye, side: "OG" }], notes: [] };
  return { read, file, points };
}

/**
 * What the page finds already read, as when a wearer is opened again: the wearer, their file too, or its
 * topographies as well.
 */
type Known = "wearer" | "file" | "all";

/**
 * A source that holds the made-up wearer alone, read already as far as `known` says; what it has not read, it
 * never answers.
 */
function madeUpSource(
  { read, file, points }: ReturnType<typeof madeUpWearer>,
  known: Known,
): PhoneDataSource {
  const never = new Promise<never>(() => {});
  const unused = () => never;
  const fileKnown = known !== "wearer";
  const pointsKnown = known === "all";
  return {
    kind: "orvane",
    accountLabel: unused,
    searchWearers: unused,
    syncWearers: unused,
    getWearer: () => Promise.resolve(read),
    getFile: () => (fileKnown ? Promise.resolve(file) : never),
    getTopography: () => (pointsKnown ? Promise.resolve(points) : never),
    getWearerInfo: unused,
    saveWearerInfo: unused,
    signOut: unused,
    lastRead: {
      wearer: () => read,
      file: () => (fileKnown ? file : undefined),
      topography: () => (pointsKnown ? points : undefined),
    },
  };
}

/**
 * A wearer's screen, drawn off screen for a made-up wearer of the platform, a step for each part of it that
 * the page draws as it is read: their heading and files, then the file's lens cards, then its topographies'
 * thumbnails with them. A first opening after a start otherwise runs the screen's code, and draws maps of a
 * measured size, before the engine has made them fast, at up to twice the cost of a second opening. Nothing is kept:
 * the made-up wearer is read from no cache and goes with the screen, which is left at once.
 */
export function wearerScreenRehearsal(): Step[] {
  let wearer: ReturnType<typeof madeUpWearer> | null = null;
  const draw = (known: Known) => () => {
    if (!wearer) return;
    const navigation: PhoneNavigation = {
      source: madeUpSource(wearer, known),
      push() {},
      pop() {},
      openPatient() {},
      signOut() {},
    };
    const root = createRoot(document.createElement("div"));
    flushSync(() =>
      root.render(
        <NavigationContext value={navigation}>
          {/* Covered, so that nothing is prepared for the screens opened from it. */}
          <OnScreen value={false}>
            <WearerScreen id={ID} title={TITLE} />
          </OnScreen>
        </NavigationContext>,
      ),
    );
    root.unmount();
    forgetTopographiesRead(ID);
  };
  return [
    () => {
      wearer = madeUpWearer();
    },
    draw("wearer"),
    draw("file"),
    draw("all"),
  ];
}
