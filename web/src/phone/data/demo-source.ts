import { subDays, subYears } from "date-fns";
import { dayOf } from "@/domain/dates";
import { compute_first_lens, defaultMaterial, parameterName, withParameters } from "@/domain/lens";
import { SIDES, type Side } from "@/domain/side";
import { foldForSearch } from "@/domain/text";
import type { EyeRecord, FileView } from "@/domain/visits";
import { readCard, type WearerCard } from "@/domain/wearers/card";
import type { ThumbnailSize } from "../topography/thumbnail";
import { type PhoneDataSource, WEARER_NOT_GIVEN } from "./data-source";
import { makeTopographiesAhead } from "./demo-ahead";
import type { DemoJob, DemoThumbnail } from "./demo-topography";
import { DEMO_WEARERS, type DemoFile, type DemoWearer } from "./demo-wearers";

const LABEL = "Démonstration";
const LENS_COLOURS = { OD: "blue", OG: "green" };
/** The wearers, from the top of the list, whose first screens' maps are painted ahead. */
const PAINTED_AHEAD = 3;

/** A made-up wearer with an id, and dates for today. */
function dated(demo: DemoWearer, rank: number, today: Date) {
  const id = `demo-${demo.firstName.toLowerCase()}`;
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

/** The sizes of the maps that the screens opened first show. */
export interface DemoMapSizes {
  /** Those of the wearer's screen, which opens on the latest visit. */
  wearer: ThumbnailSize;
  /** The first visit's, which the patient presentation opens on, on the range it shares with the latest. */
  presentation: ThumbnailSize;
}

/**
 * Made-up wearers with generated topographies. It calls no command, and keeps nothing once it is left. Given
 * the sizes of the first screens' maps, it has them painted ahead with the topographies.
 */
export function createDemoSource(today = new Date(), sizes?: DemoMapSizes): PhoneDataSource {
  const wearers = DEMO_WEARERS.map((demo, rank) => dated(demo, rank, today));
  const cards = new Map<string, WearerCard>();
  // The same eyes for each reading of a file, so that what their pictures keep serves every screen of it.
  const fileViews = new Map<string, FileView>();

  function wearerOf(id: string) {
    const wearer = wearers.find(({ identity }) => identity.id === id);
    if (!wearer) throw WEARER_NOT_GIVEN;
    return wearer;
  }

  function fileOf(id: string) {
    const wearer = wearers.find(({ files }) => files.some((file) => file.id === id));
    return wearer && { wearer, index: wearer.files.findIndex((file) => file.id === id) };
  }

  /** What makes the topography of an eye at a visit. */
  function jobOf(fileId: string, side: Side): DemoJob | null {
    const found = fileOf(fileId);
    if (!found) return null;
    const { eyes, files } = found.wearer;
    return {
      seed: `${fileId}_${side}`,
      cornea: eyes[side].cornea,
      effect: files[found.index].effect?.[side],
    };
  }

  /**
   * The thumbnails that the first screens show of a visit's topography, `back` visits from the latest: both
   * eyes' latest maps, and the first map of the right eye, which wears a lens in every demonstration and which
   * the presentation therefore opens on.
   */
  function thumbnailsOf(files: readonly { id: string }[], back: number, side: Side): DemoThumbnail[] {
    if (!sizes) return [];
    const latest = `${files[files.length - 1].id}_${side}`;
    return [
      ...(back === 0 ? [{ at: sizes.wearer }] : []),
      ...(back === files.length - 1 && side === "OD"
        ? [{ at: sizes.presentation, rangeWith: back > 0 ? latest : undefined }]
        : []),
    ];
  }

  /**
   * The seed of the latest map of a visit's eye, when the presentation opens on that visit and eye and tells
   * the change from it to the latest: as for `thumbnailsOf`, the first visit of the right eye.
   */
  const changeOf = (files: readonly { id: string }[], back: number, side: Side) =>
    back > 0 && back === files.length - 1 && side === "OD"
      ? `${files[files.length - 1].id}_${side}`
      : undefined;

  // Those that the first screens are likeliest to show come first: in the list's order, each wearer's visits
  // from the latest. The first wearers' maps are painted with them, in a few megabytes on a dense screen, and
  // the change that their presentation tells is worked out.
  const order = [...wearers]
    .sort((a, b) => b.identity.lastUpdate.localeCompare(a.identity.lastUpdate))
    .flatMap(({ files }, rank) =>
      [...files].reverse().flatMap(({ id }, back) =>
        SIDES.map((side) => {
          const job = jobOf(id, side);
          if (!job || rank >= PAINTED_AHEAD || !sizes) return job && { ...job, thumbnails: [] };
          return {
            ...job,
            thumbnails: thumbnailsOf(files, back, side),
            changeTo: changeOf(files, back, side),
          };
        }),
      ),
    );
  const topographies = makeTopographiesAhead(order.filter((job) => job !== null));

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
      const known = fileViews.get(fileId);
      if (known) return known;
      const found = fileOf(fileId);
      if (!found) throw "Dossier introuvable";
      const visits = found.wearer.files.slice(0, found.index + 1);
      const view = { fileId, eyes: SIDES.map((side) => eyeAfter(visits, found.wearer, side)), notes: [] };
      fileViews.set(fileId, view);
      return view;
    },
    async getTopography(fileId, side) {
      const job = jobOf(fileId, side);
      return job && topographies.get(job);
    },
    getWearerInfo: async (id) => cards.get(id) ?? readCard(wearerOf(id).card),
    saveWearerInfo: async (id, data) => void cards.set(id, data),
    async signOut() {
      topographies.stop();
      cards.clear();
      fileViews.clear();
    },
  };
}
