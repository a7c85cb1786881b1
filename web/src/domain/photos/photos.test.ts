import { describe, expect, test } from "vitest";
import {
  type AttachmentRecord,
  buildVevUderProtocol,
  countShots,
  fillSlots,
  formatAttachmentSize,
  groupAlbum,
  parseShotLabel,
  shotLabel,
} from ".";

const short = buildVevUderProtocol({ diagnostic: true, zurudIvuri: false });
const long = buildVevUderProtocol({ diagnostic: false, zurudIvuri: true });

describe("photo protocols", () => {
  test("the trial lens decides the steps and their checks", () => {
    expect([countShots(short), countShots(long)]).toEqual([6, 7]);
    expect(short.steps[1].checks).toEqual(["Les 6 points limbiques visibles", "Le H mark visible"]);
    expect(long.steps[1].checks).toEqual(["Le H mark visible"]);
  });

  test("a label names the step, the shot and the choice", () => {
    expect(shotLabel(short, 0, 0, "Bleue")).toBe("VevUder · 1/3 Voûte centrale");
    expect(shotLabel(long, 2, 0, "Blanche")).toBe(
      "VevUder · 3/4 Bord en rétro-illumination · Nasal · lumière blanche",
    );
    expect([shotLabel(short, 3, 0), shotLabel(short, 0, 1)]).toEqual(["VevUder", "VevUder"]);
  });

  test.each([
    ["VevUder · 2/3 Fluo générale", { stepIndex: 1, shotIndex: 0 }],
    ["VevUder · 3/3 Bord en rétro-illumination · Supérieur · lumière bleue", { stepIndex: 2, shotIndex: 2 }],
    ["VevUder · 3/3 Bord en rétro-illumination", null],
    ["VevUder · 1/3 Inconnue", null],
    ["Autre · 2/3 Fluo générale", null],
    ["VevUder", null],
    [null, null],
  ])("reads %s", (label, position) => expect(parseShotLabel(long, label)).toEqual(position));

  test("the first photo of a shot takes its slot", () => {
    const label = shotLabel(short, 2, 1);
    const photos = [{ label: "libre" }, { label, newest: true }, { label }];
    const { slots, others } = fillSlots(short, photos);
    expect(slots).toEqual([[null], [null], [null, photos[1], null, null]]);
    expect(others).toEqual([photos[0], photos[2]]);
  });
});

test("an album leads with the open follow-up, then its own photos, then the newest visit", () => {
  const of = (followupId: string | null, createdAt: string) =>
    ({ followupId, createdAt }) as AttachmentRecord;
  const attachments = [
    of("gone", "2026-03-31 22:30:00"),
    of("month", "2026-03-02 10:00:00"),
    of(null, "2026-02-01 10:00:00"),
    of("gone", "2026-01-01 10:00:00"),
  ];
  const groups = groupAlbum(attachments, { followupId: "now", followupLabels: { now: "J7", month: "M1" } });
  expect(groups.map(({ title, attachments }) => [title, attachments.length])).toEqual([
    ["J7 · ce suivi", 0],
    ["Dossier", 1],
    ["Suivi supprimé · 1 avril", 2],
    ["M1", 1],
  ]);
});

test.each([
  [1023, "1023 o"],
  [1024, "1 Ko"],
  [25_600, "25 Ko"],
  [1_572_864, "1,5 Mo"],
  [26_214_400, "25,0 Mo"],
])("%d bytes read %s", (bytes, text) => {
  expect(formatAttachmentSize(bytes)).toBe(text);
});
