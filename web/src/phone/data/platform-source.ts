import { orvane_auth_status, orvane_logout } from "@/core/commands/auth";
import { get_file_details, get_kept_opening, get_wearer_details } from "@/core/commands/files";
import { get_topography_points } from "@/core/commands/topographies";
import { search_wearers, set_wearer_local_info, sync_wearers } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import { createQueue } from "@/core/queue";
import { readWearerCard } from "@/core/wearer-card";
import { boundedCache, sameAccount } from "@/domain/cache";
import { sameAsBefore } from "@/domain/json";
import { SIDES, type Side } from "@/domain/side";
import type { PivotPoint, Points } from "@/domain/topography";
import { type FileView, firstFiles, type PlatformFile } from "@/domain/visits";
import { readCard } from "@/domain/wearers/card";
import { createPointsReader } from "../topography/points-reader";
import { topographyThumbSize } from "../wearers/EyeCards";
import { type PhoneDataSource, WEARER_NOT_GIVEN, type WearerRow, type WearerWithFiles } from "./data-source";

/** Wearers and files opened lately, and their topographies: a screen opened again shows them at once. */
const MOST_KEPT = 12;

/**
 * The rows of a list read whose copies are taken at once, those a phone shows before it is scrolled: a row
 * pressed among them opens on its copy already at hand.
 */
const ROWS_AT_HAND = 10;

/** How long a press's read of a wearer serves the screen that it opens, in ms. */
const PRESS_SERVES_MS = 3000;

const topographyKey = (fileId: string, side: Side) => `${fileId} ${side}`;

/** The thumbnails of a wearer's page, as they are drawn on this screen now. */
const pageThumbnail = () => ({
  size: topographyThumbSize(window.innerWidth),
  pixelRatio: window.devicePixelRatio,
});

/** One for the page, started with the first source: its worker holds nothing once a reply is read. */
let pointsReader: ReturnType<typeof createPointsReader> | null = null;
const readPoints = () => {
  pointsReader ??= createPointsReader(pageThumbnail);
  return pointsReader;
};

async function cachedPoints(fileId: string, side: Side) {
  const reply = await get_topography_points(fileId, side, readPoints());
  return reply.success && reply.topography?.points?.length ? reply.topography.points : null;
}

/** The phone shows no follow-ups, so their files are not read for them. Oldest file first. */
function withFiles({ wearer, files }: { wearer: WearerWithFiles["wearer"]; files?: PlatformFile[] }) {
  const oldestFirst = firstFiles(files ?? []).sort((a, b) =>
    (a.createdAt ?? "").localeCompare(b.createdAt ?? ""),
  );
  return { wearer, files: oldestFirst };
}

const readWearer = async (id: string): Promise<WearerWithFiles> =>
  withFiles(await succeeded(get_wearer_details(id, { followUps: false, keep: true }), WEARER_NOT_GIVEN));

/**
 * A read whose answer is kept under its key, for the account that asked. An answer equal to the one kept is
 * that very object, so that nothing worked out of it is worked out again; one asked while the same is on its
 * way waits for it.
 */
function keptReads<Value>(
  name: string,
  read: (key: string) => Promise<Value>,
  same: (former: Value | undefined, next: Value) => Value = sameAsBefore,
) {
  const kept = boundedCache<string, Value>({ name, most: MOST_KEPT, wearerData: true });
  const reading = new Map<string, Promise<Value>>();
  return {
    kept: (key: string) => kept.get(key),
    /** Takes `value` as read unless an answer is kept already, and gives the one kept. */
    seed(key: string, value: Value): Value {
      const known = kept.get(key);
      if (known !== undefined) return known;
      kept.set(key, value);
      return value;
    },
    read(key: string): Promise<Value> {
      const known = reading.get(key);
      if (known) return known;
      const sameAccountStill = sameAccount();
      const fresh = read(key)
        .then((value) => {
          const answer = same(kept.get(key), value);
          if (sameAccountStill()) kept.set(key, answer);
          return answer;
        })
        .finally(() => reading.delete(key));
      reading.set(key, fresh);
      return fresh;
    },
  };
}

/**
 * The points kept when the list read again holds the same, else those read. A point list is used whole, and
 * comparing its thousands of points where they stand costs far less than `sameAsBefore`, which copies each.
 */
function samePoints(former: Points | null | undefined, next: Points | null): Points | null {
  // A reply the core sent again as it was is the very list read before.
  if (former === next) return former;
  if (!former || !next || former.length !== next.length) return next;
  for (let at = 0; at < next.length; at++) {
    const [was, is] = [former[at], next[at]];
    const keys = Object.keys(is) as (keyof PivotPoint)[];
    if (keys.length !== Object.keys(was).length || keys.some((key) => was[key] !== is[key])) return next;
  }
  return former;
}

export function createPlatformSource(): PhoneDataSource {
  readPoints();
  const wearers = keptReads("phone: wearers read", readWearer);
  const files = keptReads<FileView>("phone: files read", (id) =>
    succeeded(get_file_details(id, { keep: true }), "Dossier introuvable"),
  );
  const topographies = keptReads<Points | null>(
    "phone: topographies of files read",
    async (key) => {
      const at = key.lastIndexOf(" ");
      const [fileId, side] = [key.slice(0, at), key.slice(at + 1) as Side];
      const cached = await cachedPoints(fileId, side);
      if (cached) return cached;
      await loadOnce(fileId);
      return cachedPoints(fileId, side);
    },
    samePoints,
  );
  /** The files read here, whose topographies the core has been given. */
  const loaded = new Set<string>();
  // A card reopened at once must show what was just saved.
  const inTurn = createQueue();

  function readFile(id: string) {
    return files.read(id).then((file) => {
      loaded.add(id);
      return file;
    });
  }

  /**
   * What the screens of the wearer asked for last read once. Their page opens on the latest file and shows its
   * two topographies: unless the page already asked for that file, shown as read last, it is asked for as soon
   * as the wearer is read, and serves the page's first ask for it; its topographies are asked for as soon as it
   * is read, before the page draws it. A topography read for the wearer serves every screen opened from their
   * page until another wearer, or the same again, is asked for.
   */
  let asked = new Set<string>();
  let latestFile: { id: string; file: Promise<FileView> } | null = null;
  let opened = new Map<string, Promise<Points | null>>();
  /** The read that the press of a wearer's row started, for the screen that the press opens. */
  let pressed: { id: string; at: number; read: Promise<WearerWithFiles> } | null = null;

  function getFile(id: string) {
    asked.add(id);
    if (latestFile?.id !== id) return readFile(id);
    const { file } = latestFile;
    latestFile = null;
    return file;
  }

  function getTopography(fileId: string, side: Side) {
    const key = topographyKey(fileId, side);
    const known = opened.get(key);
    if (known) return known;
    const read = topographies.read(key);
    const screens = opened;
    screens.set(key, read);
    read.catch(() => screens.get(key) === read && screens.delete(key));
    return read;
  }

  function getWearer(id: string) {
    const opening = new Set<string>();
    asked = opening;
    latestFile = null;
    opened = new Map();
    // The press's read serves even once it has come, as long as the screen opens from that press; one that
    // failed is tried again.
    const fromPress = pressed?.id === id && performance.now() - pressed.at < PRESS_SERVES_MS;
    const read = fromPress && pressed ? pressed.read.catch(() => wearers.read(id)) : wearers.read(id);
    pressed = null;
    return read.then((details) => {
      const latest = details.files.at(-1)?.id;
      // Nothing is read ahead for a wearer left before they were read, once another has been asked for.
      if (latest && asked === opening && !opening.has(latest)) {
        const file = readFile(latest);
        file
          .then(() => {
            for (const side of SIDES) getTopography(latest, side);
          })
          .catch(() => {});
        latestFile = { id: latest, file };
      }
      return details;
    });
  }

  function pressWearer(id: string) {
    // A copy at hand is drawn by the screen as it opens, and the maps of its latest file are read from the
    // device's cache at once, before the platform's answers are written to it.
    const copy = rowsAtHand.get(id);
    rowsAtHand.delete(id);
    const opening = copy && takeCopy(id, copy);
    const latest = opening?.files.at(-1)?.id;
    if (latest && files.kept(latest))
      for (const side of SIDES) topographies.read(topographyKey(latest, side)).catch(() => {});
    const read = wearers.read(id);
    read.catch(() => {});
    pressed = { id, at: performance.now(), read };
    keptWearer(id);
  }

  /** Asked by a press and by the screen that it opens: one ask serves both. */
  const keptAsks = new Map<string, Promise<WearerWithFiles | null>>();

  type KeptOpening = Awaited<ReturnType<typeof get_kept_opening>>;

  /** The copies of the rows listed, without their maps, until their row is pressed. */
  const rowsAtHand = boundedCache<string, KeptOpening>({
    name: "phone: kept copies of the wearers listed",
    most: ROWS_AT_HAND,
    wearerData: true,
  });
  /** The rows whose copy was asked for, each once for an account: whether that account is still signed in. */
  const rowsAsked = boundedCache<string, () => boolean>({
    name: "phone: wearers listed whose copy was asked for",
    most: 1000,
    wearerData: true,
  });

  /** Takes the copies of the first rows listed, one local read each, so that pressing one draws it at once. */
  function keepRowsAtHand(rows: readonly WearerRow[]) {
    for (const { id } of rows.slice(0, ROWS_AT_HAND)) {
      if (rowsAsked.get(id)?.() || wearers.kept(id)) continue;
      const sameAccountStill = sameAccount();
      rowsAsked.set(id, sameAccountStill);
      get_kept_opening(id, { maps: false })
        .then((copy) => {
          if (copy.wearer && sameAccountStill()) rowsAtHand.set(id, copy);
        })
        .catch(() => {});
    }
  }

  /** The wearer and files of a copy become what was read last of them; gives the wearer as the page opens. */
  function takeCopy(id: string, { wearer, files: keptFiles }: KeptOpening) {
    if (!wearer) return null;
    for (const [fileId, file] of Object.entries(keptFiles)) if (file.success) files.seed(fileId, file);
    return wearers.seed(id, withFiles(wearer));
  }

  function keptWearer(id: string) {
    const asked = keptAsks.get(id);
    if (asked) return asked;
    // Read this start, or taken from the copy of its row as it was pressed: nothing to ask again.
    const known = wearers.kept(id);
    if (known) return Promise.resolve(known);
    const sameAccountStill = sameAccount();
    const kept = get_kept_opening(id)
      .then((copy) => {
        const { latest, topographies: maps } = copy;
        if (!copy.wearer || !sameAccountStill()) return null;
        const opening = takeCopy(id, copy);
        // The page opens on the latest file: its topographies came with the copy, from the device's cache, and
        // serve this opening as a read of them would; a side without them is read now.
        if (!opening || !latest || latest !== opening.files.at(-1)?.id || !files.kept(latest)) return opening;
        for (const side of SIDES) {
          const key = topographyKey(latest, side);
          const map = maps[side];
          const points = map?.success && map.topography.points?.length ? map.topography.points : null;
          if (points) opened.set(key, Promise.resolve(topographies.seed(key, points)));
          else getTopography(latest, side).catch(() => {});
        }
        return opening;
      })
      .catch(() => null)
      .finally(() => keptAsks.delete(id));
    keptAsks.set(id, kept);
    return kept;
  }

  /** Reading a file is what brings its topographies into the cache; a read on its way serves. */
  async function loadOnce(fileId: string) {
    if (!loaded.has(fileId)) await readFile(fileId);
  }

  return {
    kind: "orvane",
    async accountLabel() {
      const { accounts, displayName, username } = await orvane_auth_status();
      return accounts?.[0]?.name || displayName || username || "Orvane";
    },
    async searchWearers(query) {
      const rows = (await succeeded(search_wearers(query), "Recherche impossible")).wearers ?? [];
      keepRowsAtHand(rows);
      return rows;
    },
    syncWearers: async () => (await succeeded(sync_wearers(), "Synchronisation impossible")).count ?? 0,
    getWearer,
    pressWearer,
    keptWearer,
    getFile,
    getTopography,
    lastRead: {
      wearer: wearers.kept,
      file: files.kept,
      topography: (fileId, side) => topographies.kept(topographyKey(fileId, side)),
    },
    getWearerInfo: (id) => inTurn(() => readWearerCard(id)).then(readCard),
    async saveWearerInfo(id, data) {
      if (!(await inTurn(() => set_wearer_local_info(id, { ...data }))).success)
        throw "Fiche non enregistrée";
    },
    async signOut() {
      await orvane_logout();
    },
  };
}
