import { subDays, subYears } from "date-fns";
import { dayOf } from "@/domain/dates";
import { compute_first_lens, defaultMaterial, parameterName, withParameters } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { foldForSearch } from "@/domain/text";
import type { Points } from "@/domain/topography";
import type { EyeRecord } from "@/domain/visits";
import { readCard, type WearerCard } from "@/domain/wearers/card";
import type { PhoneDataSource } from "./data-source";
import { demoTopographySteps } from "./demo-topography";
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

/** The longest that work done ahead keeps the page, so that what comes meanwhile waits no more. */
const SLICE_MS = 2;

/**
 * Takes the steps of `tasks`, in order, at the page's idle moments, a few milliseconds at a time, so that it
 * never holds up the page; `step` tells when a task is done. Between two slices of one idle moment, whatever
 * has come meanwhile goes first: a moment of 50 ms is used whole, and a touch waits one slice at most. Where
 * the page tells no idle moment, nothing is done ahead.
 */
function prepareWhenIdle<Task>(tasks: readonly Task[], step: (task: Task) => boolean) {
  let next = 0;
  let idle: number | undefined;
  let moment: IdleDeadline | undefined;
  const queue = typeof MessageChannel === "function" ? new MessageChannel() : null;
  const finish = () => queue?.port1.close();
  const work = (deadline: IdleDeadline) => {
    const end = performance.now() + SLICE_MS;
    while (next < tasks.length && deadline.timeRemaining() > 0 && performance.now() < end) {
      if (step(tasks[next])) next++;
    }
    if (next >= tasks.length) finish();
    else if (queue && deadline.timeRemaining() > 0) {
      moment = deadline;
      queue.port2.postMessage(null);
    } else idle = requestIdleCallback(work);
  };
  if (queue) queue.port1.onmessage = () => moment && work(moment);
  if (typeof requestIdleCallback === "function") idle = requestIdleCallback(work);
  else finish();
  return {
    cancel: () => {
      next = tasks.length;
      moment = undefined;
      finish();
      if (idle !== undefined) cancelIdleCallback(idle);
    },
  };
}

/** A topography in the making: a step at a time, then its points. */
interface Making {
  steps: Generator<void, Points>;
  points?: Points;
}

/** Takes one more step; true once the points are there. */
function advance(making: Making): boolean {
  if (!making.points) {
    const step = making.steps.next();
    if (step.done) making.points = step.value;
  }
  return making.points !== undefined;
}

/** Made-up wearers with generated topographies. It calls no command, and keeps nothing once it is left. */
export function createDemoSource(today = new Date()): PhoneDataSource {
  const wearers = DEMO_WEARERS.map((demo, rank) => dated(demo, rank, today));
  const topographies = new Map<string, Making>();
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

  /** Made once, at idle moments before it is asked for, or then. */
  function makingOf(fileId: string, side: Side): Making | null {
    const key = `${fileId}_${side}`;
    const found = fileOf(fileId);
    if (!found) return null;
    const { eyes, files } = found.wearer;
    const making = topographies.get(key) ?? {
      steps: demoTopographySteps(key, eyes[side].cornea, files[found.index].effect?.[side]),
    };
    topographies.set(key, making);
    return making;
  }

  // Those that the first screens are likeliest to show come first: in the list's order, each wearer's visits
  // from the latest.
  const order = [...wearers]
    .sort((a, b) => b.identity.lastUpdate.localeCompare(a.identity.lastUpdate))
    .flatMap(({ files }) =>
      [...files].reverse().flatMap(({ id }) => SIDES.map((side) => [id, side] as const)),
    );
  const ahead = prepareWhenIdle(order, ([fileId, side]) => {
    const making = makingOf(fileId, side);
    return !making || advance(making);
  });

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
    async getTopography(fileId, side) {
      const making = makingOf(fileId, side);
      if (!making) return null;
      while (!advance(making));
      return making.points ?? null;
    },
    getWearerInfo: async (id) => cards.get(id) ?? readCard(wearerOf(id).card),
    saveWearerInfo: async (id, data) => void cards.set(id, data),
    async signOut() {
      ahead.cancel();
      topographies.clear();
      cards.clear();
    },
  };
}
