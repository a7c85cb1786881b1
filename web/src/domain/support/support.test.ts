import { describe, expect, it } from "vitest";
import { readControlEntry } from "../follow-up";
import { type LensRecord, PARAM, parameterList } from "../lens";
import { newVevuderRecord } from "../scleral";
import type { CachedNote } from "../visits";
import * as support from ".";
import { aConsultation, aFile } from "./test-support";

const mask = support.mask_names("Marie-Éloïse", "Le Goff-D'Haÿ");
const { USUAL_CONTENT } = support;

describe("a withheld name", () => {
  it.each([
    ["Marie-Éloïse Le Goff-D'Haÿ a mal", "M. L. G.-D. a mal"],
    ["ELOISE, la fille d'Éloïse", "E., la fille d'É."],
    ["Qu’Éloïse vienne, D'Haÿ-Marie aussi", "Qu’É. vienne, D.-M. aussi"],
    ["vu chez Mme d’Haÿ", "vu chez Mme d’H."],
    ["Anne-Marie D’Haÿ", "Anne-M. D."],
    ["E\u0301loïse", "É."],
    ["marie voit Marielle", "marie voit Marielle"],
    ["DHAŸ, Dhaÿ et Le Goff", "D., D. et L. G."],
    ["Legoff, LEGOFFDHAŸ, Marieéloïse", "L., L., M."],
  ])("is masked in %s", (text, masked) => expect(mask(text)).toBe(masked));

  it("is masked however its apostrophes and ligatures are written", () => {
    const withheld = support.mask_names("Lætitia", "N'Diaye");
    expect(withheld("LAETITIA Ndiaye, Laetitia N’Diaye, Lætitia NDIAYE")).toBe("L. N., L. N., L. N.");
    expect(support.mask_names("Laetitia", "Cœur")("Lætitia COEUR, Coeur")).toBe("L. C., C.");
  });

  it.each([
    [" éloïse", "Goff", "1987-11-03T00:00:00Z", "É. G. · 1987", "1987-11-03"],
    ["", "Goff", "03/11/1987", "G. · 1987", "1987-11-03"],
    ["", "", "31/02/1987", "Porteur · 1987", null],
    ["", "", "119870", "Porteur", null],
  ])("leaves a label of %s %s %s", (firstName, lastName, birthDate, label, day) => {
    expect(support.wearerLabel({ firstName, lastName, birthDate })).toBe(label);
    expect(support.birthDay(birthDate)).toBe(day);
  });

  it("is masked before a text is cut, so that no beginning of it is left", () => {
    expect(support.sentLabel(`${"x".repeat(115)} Éloïse`, mask)).toBe(`${"x".repeat(115)} É.`);
  });
});

describe("the sections of an eye", () => {
  const lens = (baseCurve: number): LensRecord => ({
    type: "rigid",
    model: "",
    parameters: parameterList({ [PARAM.baseCurve]: baseCurve, [PARAM.sphere]: -2.25, [PARAM.addition]: 0 }),
  });
  const valuesOf = (eye: support.ConsultedEye) =>
    Object.fromEntries(
      support.eyeSections(eye, mask).map(({ title, rows }) => [title, rows.map(({ value }) => value)]),
    );

  it("tell the measures, the lens as taken over, controlled and optimised, and the examination", () => {
    expect(
      valuesOf({
        side: "OD",
        eye: {
          side: "OD",
          sphere: 0,
          cylinder: -0.5,
          axis: 0,
          addition: 0,
          kFlat: 7.9,
          kSteep: 7.7,
          lens: lens(7.9),
        },
        optimisation: { before: lens(7.8) },
        correction: { reason: "Éloïse a l'ancienne", previous: lens(7.7).parameters, at: "" },
        control: readControlEntry({ overRef: { sphere: 0.5 }, slitLamp: { comment: "é".repeat(401) } }),
      }),
    ).toEqual({
      Réfraction: ["0,00", "−0,50", "0°"],
      Kératométrie: ["7,90", "7,70", "7,80"],
      "Lentille optimisée": ["7,9", "−2,25"],
      "Lentille contrôlée (avant optimisation)": ["7,8", "−2,25"],
      "Paramètres changés par l'optimisation": ["7,8 → 7,9"],
      "Lentille contrôlée corrigée (pas celle reprise)": ["É. a l'ancienne", "7,7 → 7,8"],
      "Sur-réfraction": ["+0,50"],
      "Commentaire du contrôle": [`${"é".repeat(399)}…`],
    });
  });

  // The support read "10/10)" of an eye that sees 8/10 without the pinhole.
  it("tell an acuity whole, what it says in brackets included", () => {
    const eye = {
      side: "OD" as const,
      distantVision: "monoyer:8/10 (sténopé : 10/10)",
      nearVision: "parinaud:P2",
    };
    expect(valuesOf({ side: "OD", eye }).Réfraction).toEqual(["8/10 (sténopé : 10/10)", "P2"]);
  });

  it("tell a scleral evaluation", () => {
    const vevuder = newVevuderRecord().eyes.OD;
    Object.assign(vevuder.evaluation, {
      landingH: "heel",
      rotation: 15,
      rotationDir: "left",
      comment: "Marie cligne",
    });
    expect(valuesOf({ side: "OD", vevuder })["Évaluation VevUder"]).toEqual([
      "Talon comprimé",
      "15° vers la gauche",
      "M. cligne",
    ]);
  });
});

describe("a package", () => {
  it("numbers its entries, dates them, and takes the first hundred notes when asked to", () => {
    const notes = Array(150).fill({ content: "Vu Marie", createdAt: null }) as CachedNote[];
    const first = aConsultation("f1", { notes });
    first.item.createdAt = "2025-03-12 13:05:00";
    const entries = (notes: boolean) =>
      support.consultationEntries([first, aConsultation("f2")], { ...USUAL_CONTENT, notes }, mask);

    expect(entries(false)).toMatchObject([
      { id: "c1", date: "2025-03-12T13:05:00.000Z", notes: [], eyes: { OD: null, OG: null } },
      { id: "c2", date: "2025-03-12T13:05:00.000Z" },
    ]);
    expect(entries(true)[0].notes).toEqual(
      Array(100).fill({ author: "", at: "1970-01-01T00:00:00.000Z", text: "Vu M." }),
    );
  });

  it("masks the wearer's name in the notes' authors as in their texts", () => {
    const notes = [
      { author: "Claire Martin", content: "Léo Martin revient lundi", createdAt: null },
      { author: "Dr martin", content: "martin", createdAt: null },
    ] as CachedNote[];
    const entries = support.consultationEntries(
      [aConsultation("f1", { notes })],
      { ...USUAL_CONTENT, notes: true },
      support.mask_names("Léo", "Martin"),
    );
    expect(entries[0].notes.map(({ author, text }) => [author, text])).toEqual([
      ["Claire M.", "L. M. revient lundi"],
      ["Dr martin", "martin"],
    ]);
  });

  // Notes were once kept at any length; the support takes 4 000 characters of each, 120 of a file's comment
  // and 400 of a row.
  it("sends a text too long for the support cut with a mark, and says which do not go whole", () => {
    const note = (content: string) => ({ content, createdAt: null }) as CachedNote;
    const longest = "é".repeat(4000);
    const comment = (label: string) => aFile(label, { label });
    const first = aConsultation("f1", {
      notes: [note(`${longest}e`), note(longest), note(`${"a".repeat(3995)} Marie`)],
      files: [comment("é".repeat(121)), comment(`${"a".repeat(115)} Marie`), aFile("v", { kind: "video" })],
      eyes: [
        { side: "OD", control: readControlEntry({ slitLamp: { comment: "é".repeat(401) } }) },
        { side: "OG", control: readControlEntry({ slitLamp: { comment: `${"é".repeat(395)} Marie` } }) },
      ],
    });
    const crowded = aConsultation("f2", { notes: Array(103).fill(note("Revoir")) });
    const all = { ...USUAL_CONTENT, notes: true };
    const [entry] = support.consultationEntries([first], all, mask);
    expect(entry.notes.map(({ text }) => text)).toEqual([
      `${"é".repeat(3999)}…`,
      longest,
      `${"a".repeat(3995)} M.`,
    ]);
    expect(support.sentCaption("é".repeat(121), mask)).toBe(`${"é".repeat(119)}…`);
    expect(support.sentCaption("é".repeat(120), mask)).toBe("é".repeat(120));

    // Counted as they will be sent: the initials bring the last ones within the limits.
    const cut = (consultations: support.Consultation[], content = all, withheld = mask) =>
      support.textsCut(consultations, content, withheld);
    expect(cut([first, crowded])).toEqual({ notes: 1, notesLeftOut: 3, captions: 1, rows: 1 });
    expect(cut([first], all, support.NO_MASK)).toEqual({ notes: 2, notesLeftOut: 0, captions: 2, rows: 2 });
    expect(cut([first, crowded], { ...all, notes: false, photos: false })).toEqual({
      notes: 0,
      notesLeftOut: 0,
      captions: 0,
      rows: 1,
    });
  });

  it("is limited by what is switched on", () => {
    const withMaps = (count: number) =>
      Array(count).fill(aConsultation("f", { eyes: [{ side: "OD", topo: { points: [] } }] }));
    const withVideo = (fileSize: number) => [
      aConsultation("f", { files: [aFile("v", { kind: "video", fileSize })] }),
    ];
    const problems = (consultations: support.Consultation[], off = {}) =>
      support.packageProblems(consultations, { ...USUAL_CONTENT, ...off }).length;

    expect([problems(withMaps(120)), problems(withMaps(121))]).toEqual([0, 1]);
    expect([200, 201].map((count) => problems(withMaps(count), { topographies: false }))).toEqual([0, 1]);
    expect([problems(withVideo(838_860_800)), problems(withVideo(838_860_801))]).toEqual([0, 1]);
    expect(problems(withVideo(838_860_801), { videos: false })).toBe(0);
  });
});

describe("tickets", () => {
  it("keep a draft without its screenshots, and ignore one that makes no sense", () => {
    const shot = { id: "s", name: "a.png", mimeType: "image/png", data: "AAAA", size: 3 };
    const draft = { ...support.newTicketDraft({ fileRef: "f1" }), title: "Tri", attachFile: false };
    const [stored] = JSON.parse(support.storedDraftsText([{ ...draft, attachments: [shot] }]) ?? "");
    expect(support.readTicketDrafts([stored])).toEqual([draft]);
    expect(support.ticketPayload(draft).fileRef).toBeNull();
    expect(support.readTicketDrafts([{ ...stored, type: "constructor" }])).toEqual([]);
    expect(support.storedDraftsText([{ ...draft, title: " " }])).toBeNull();
  });

  it("take from a stored draft only the severity and screen that the form offers", () => {
    const stored = { clientId: "c", type: "bug", title: "Tri", description: "Lent" };
    const read = (kept: object) =>
      support.ticketPayload(support.readTicketDrafts([{ ...stored, ...kept }])[0]);
    expect(read({ severity: "critical", screen: "Ailleurs" })).toMatchObject({
      severity: "annoying",
      screen: "",
    });
    expect(read({ severity: "minor", screen: "Notes" })).toMatchObject({
      severity: "minor",
      screen: "Notes",
    });
    expect(read({ severity: 3, screen: ["Notes"] })).toMatchObject({ severity: "annoying", screen: "" });
    expect(read({ fileRef: "f1", attachFile: "yes" }).fileRef).toBeNull();
    expect(read({ fileRef: 12, attachFile: true }).fileRef).toBeNull();
    expect(read({ fileRef: "f1", attachFile: true }).fileRef).toBe("f1");
  });

  it("are counted and filtered", () => {
    const ticket = { id: "t", reference: "T-1", type: "idea", status: "new", title: "Tri", createdAt: "" };
    const tickets = [
      { ...ticket, unread: true },
      { ...ticket, status: "fixed", mine: false },
    ];
    const found = (filter: Partial<support.TicketFilter>) =>
      tickets.map((each) =>
        support.ticketMatches(each, { status: "all", author: "all", query: "", ...filter }),
      );
    expect(support.ticketsSubtitle(tickets)).toBe(
      "2 tickets dont 1 à vous · 1 en cours · 1 nouvelle réponse",
    );
    expect([found({ status: "open" }), found({ author: "mine" }), found({ query: "CORRIGÉ" })]).toEqual([
      [true, false],
      [true, false],
      [false, true],
    ]);
  });
});
