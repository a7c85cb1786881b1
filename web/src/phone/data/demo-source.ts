import { subDays, subYears } from "date-fns";
import { dayOf } from "@/domain/dates";
import { compute_first_lens, defaultMaterial, parameterName, withParameters } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { foldForSearch } from "@/domain/text";
import type { Points } from "@/domain/topography";
import type { EyeRecord } from "@/domain/visits";
import { readCard, type WearerCard } from "@/domain/wearers/card";
import type { PhoneDataSource } from "./data-source";
import { demoTopography } from "./demo-topography";
import { DEMO_WEARERS, type DemoFile, type DemoWearer } from "./demo-wearers";

const LABEL = "Démonstration";
const LENS_COLOURS = { OD: "blue", OG: "green" };

/** A made-up wearer with an id, and dates for today. */
function dated(demo: DemoWearer, rank: number, today: Date) {
  const id = `demo-${foldForSearch(demo.firstName)}`;
  const files = demo.files.map((file, index) => ({
    ...file,
    id: `${id}-${index + 1}`,
    date: subDays(today, file.daysAgo).toISOString(),
  }));
  const identity = {
    id,
    firstName: demo.firstName,
    lastName: demo.lastName.toUpperCase(),
    birthDate: dayOf(subDays(subYears(today, demo.age), 30 + 43 * rank)),
    lastUpdate: files[files.length - 1].date,
  };
  return { ...demo, files, identity };
}

/** An eye at the last of these visits. */
function eyeAfter(visits: DemoFile[], { eyes, model }: DemoWearer, side: Side): EyeRecord {
  const { refraction, cornea, hvid } = eyes[side];
  const { kFlat, kSteep, axisDeg, e } = cornea;
  const measures = { ...refraction, kFlat, kSteep, keratometryAxis: axisDeg, eccentricity: e, hvid };
  const { lens } = compute_first_lens(model, measures);
  const changes = visits.flatMap(({ lensPatch }) => Object.entries(lensPatch?.[side] ?? {}));
  return {
    side,
    ...measures,
    topographer: "Topographe de démonstration",
    hasTopography: true,
    distantVision: visits.at(-1)?.acuity?.[side] ?? null,
    lens: lens && {
      ...withParameters(lens, Object.fromEntries(changes.map(([key, value]) => [parameterName(key), value]))),
      material: defaultMaterial(model, side)?.material,
      color: LENS_COLOURS[side],
    },
  };
}

/**
 * Does one task of `tasks` at each idle moment of the page, in order, so that a screen seldom waits for them;
 * where the page tells no idle moment they wait to be asked for.
 */
function prepareWhenIdle<Task>(tasks: readonly Task[], run: (task: Task) => void) {
  let next = 0;
  let handle: number | undefined;
  const step = () => {
    if (next < tasks.length) run(tasks[next++]);
    if (next < tasks.length) handle = requestIdleCallback(step);
  };
  if (typeof requestIdleCallback === "function") handle = requestIdleCallback(step);
  return { cancel: () => handle !== undefined && cancelIdleCallback(handle) };
}

/** Made-up wearers with generated topographies. It calls no command, and keeps nothing once it is left. */
export function createDemoSource(today = new Date()): PhoneDataSource {
  const wearers = DEMO_WEARERS.map((demo, rank) => dated(demo, rank, today));
  const topographies = new Map<string, Points>();
  const cards = new Map<string, WearerCard>();

  function wearerOf(id: string) {
    const wearer = wearers.find(({ identity }) => identity.id === id);
    if (!wearer) throw "Porteur introuvable";
    return wearer;
  }

  function fileOf(id: string) {
    const wearer = wearers.find(({ files }) => files.some((file) => file.id === id));
    return wearer && { wearer, index: wearer.files.findIndex((file) => file.id === id) };
  }

  /** Generated once, the first time it is asked for or in an idle moment before. */
  function topographyOf(fileId: string, side: Side): Points | null {
    const key = `${fileId}_${side}`;
    const found = fileOf(fileId);
    if (!found) return null;
    const points =
      topographies.get(key) ??
      demoTopography(key, found.wearer.eyes[side].cornea, found.wearer.files[found.index].effect?.[side]);
    topographies.set(key, points);
    return points;
  }

  // Those that the first screens are likeliest to show come first: in the list's order, each wearer's visits
  // from the latest.
  const ahead = [...wearers]
    .sort((a, b) => b.identity.lastUpdate.localeCompare(a.identity.lastUpdate))
    .flatMap(({ files }) =>
      [...files].reverse().flatMap(({ id }) => SIDES.map((side) => [id, side] as const)),
    );
  const pending = prepareWhenIdle(ahead, ([fileId, side]) => topographyOf(fileId, side));

  return {
    kind: "demo",
    accountLabel: async () => LABEL,
    async searchWearers(query) {
      const wanted = foldForSearch(query.trim());
      return wearers
        .filter(({ firstName, lastName }) =>
          [`${lastName} ${firstName}`, `${firstName} ${lastName}`].some((name) =>
            foldForSearch(name).includes(wanted),
          ),
        )
        .map(({ identity, model }) => ({ ...identity, lastLensModel: model }))
        .sort((a, b) => b.lastUpdate.localeCompare(a.lastUpdate));
    },
    syncWearers: async () => wearers.length,
    async getWearer(id) {
      const { identity, files } = wearerOf(id);
      return {
        wearer: identity,
        files: files.map(({ id, date }, index) => ({
          id,
          createdAt: date,
          lastUpdate: date,
          lastFollowUp: index,
          createdBy: LABEL,
        })),
      };
    },
    async getFile(fileId) {
      const found = fileOf(fileId);
      if (!found) throw "Dossier introuvable";
      const visits = found.wearer.files.slice(0, found.index + 1);
      return { fileId, eyes: SIDES.map((side) => eyeAfter(visits, found.wearer, side)), notes: [] };
    },
    getTopography: async (fileId, side) => topographyOf(fileId, side),
    getWearerInfo: async (id) => cards.get(id) ?? readCard(wearerOf(id).card),
    saveWearerInfo: async (id, data) => void cards.set(id, data),
    async signOut() {
      pending.cancel();
      topographies.clear();
      cards.clear();
    },
  };
}
