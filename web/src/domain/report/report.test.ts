import { describe, expect, it } from "vitest";
import { readControlEntry } from "../follow-up";
import { parameterName } from "../lens";
import {
  controlHasContent,
  controlRows,
  defaultComments,
  examRows,
  initialAcuities,
  openingText,
  placeAndDate,
  type ReportData,
  readLetterhead,
  readRecipient,
  recipientOfCard,
  recipientOfPrescriber,
  reportDayProblem,
  reportParameters,
  storedLetterhead,
  subjectText,
  unmadeLensText,
  unprintedMeasureText,
} from ".";

const report = (fields: Partial<ReportData>): ReportData => ({
  kind: "adaptation",
  wearer: { id: "w1", firstName: "Léa", lastName: "Béranger" },
  date: "2025-03-12",
  letterhead: readLetterhead(null),
  recipient: readRecipient(null),
  eyes: [],
  acuity: initialAcuities([]),
  exam: true,
  control: null,
  topos: null,
  images: { OD: null, OG: null },
  comments: "",
  signature: "",
  ...fields,
});

describe("the report's table", () => {
  it.each<[Record<string, number>, string]>([
    [{ sphere: 0, baseCurve: 7.8, addition: 0, favor_myopia_control: 1 }, "r0 7,80|Sph Plan"],
    [{ cylinderAxis: 92.6, cylinder: -1.25, sphere: 2 }, "Sph +2,00|Cyl −1,25|Axe 93°"],
    [{ cylinder: -1, cylinderAxis: 0 }, "Cyl −1,00|Axe 0°"],
    [{ cylinder: 0, cylinderAxis: 0, totalDiameter: 10.6 }, "ØT 10,60"],
    // A front toric computed without cylinder is ordered without its axis.
    [{ sphere: -1.75, cylinder: 0, cylinderAxis: 90 }, "Sph −1,75"],
    [
      { kParameter: 7.8, mParameter: 3, favor_myopia_control: 1, backOpticalZoneDiameter: -1.2 },
      "K 7,80|M 3,00|Compl. ØZO −1,20",
    ],
    [{ baseCurve: 7.8, backOpticalZoneDiameter: 7.6 }, "r0 7,80|ØZO 7,60"],
  ])("words the lens %o", (values, text) => {
    const parameters = Object.entries(values).map(([key, value]) => ({ name: parameterName(key), value }));
    expect(
      reportParameters(parameters)
        .map(({ label, value }) => `${label} ${value}`)
        .join("|"),
    ).toBe(text);
  });

  it("words the exam, with the diameters only when an eye has one", () => {
    const right = { sphere: null, cylinder: -0.75, axis: 10, addition: 1.5, kFlat: 7.8, kSteep: 7.65 };
    const eyes = [
      { side: "OD" as const, ...right, keratometryAxis: 0, eccentricity: 0.52 },
      { side: "OG" as const, addition: 2, eccentricity: 0.5 },
    ];
    expect(examRows(report({ eyes }))).toEqual([
      { label: "Réfraction", cells: { OD: "Plan (−0,75) 10° · Add +1,50", OG: "" } },
      { label: "Kératométrie", cells: { OD: "7,80 / 7,65 mm à 0° · e 0,52", OG: "" } },
    ]);
    expect(examRows(report({ eyes: [{ side: "OG", hvid: 11.84, pupilDiameter: 4 }] }))[2].cells.OG).toBe(
      "DIV 11,8 mm · pupille 4,0 mm",
    );
  });

  it("words a control, with the over-refraction only when an eye has one", () => {
    const slitLamp = { staining3h9h: true, fluoCenter: "steep", fluoCenterValue: 0.05, mobility: "slow" };
    const OG = readControlEntry({ slitLamp });
    const OD = readControlEntry({
      overRef: { sphere: 0.5, cyl: -0.75, axis: 170 },
      slitLamp: { comment: " RAS " },
    });
    const sentence = "Mobilité lente, fluo centrale serrée (0,05 mm), kératite 3h-9h.";
    expect(controlRows(report({ control: { OG } }))).toEqual([
      { label: "Lampe à fente", cells: { OD: "", OG: sentence } },
    ]);
    expect(controlRows(report({ control: { OD, OG } })).map(({ cells }) => cells)).toEqual([
      { OD: "+0,50 (−0,75) 170°", OG: "nulle" },
      { OD: "", OG: sentence },
      { OD: "RAS", OG: "" },
    ]);
    // Noted before its field held it to 1 mm, a depth of 5 mm went into the letter.
    const beyond = readControlEntry({ slitLamp: { fluoCenter: "flat", fluoCenterValue: 5 } });
    expect(controlRows(report({ control: { OD: beyond } }))[0].cells.OD).toBe("Fluo centrale plate.");
    // Noted before their fields held them to their ranges: a sphere of 50 D and an axis of 200°.
    const unread = [{ sphere: 50 }, { cyl: -0.75, axis: 200 }].map((overRef) =>
      readControlEntry({ overRef }),
    );
    expect(controlRows(report({ control: { OD: unread[0], OG: OD } }))[0].cells).toEqual({
      OD: "",
      OG: "+0,50 (−0,75) 170°",
    });
    expect(controlRows(report({ control: { OD: unread[0], OG: unread[1] } }))[0].label).toBe("Lampe à fente");
    expect(controlHasContent(readControlEntry({ overRef: { axis: 90 }, slitLamp: { comment: " " } }))).toBe(
      false,
    );
  });
});

describe("the letter", () => {
  // A measure edited after the lens was fitted left it recomputed beyond what its model is made in.
  it("is held back by a lens not made so, each value named as the letter names it", () => {
    const lens = (model: string, values: Record<string, number>) => ({
      type: "",
      model,
      parameters: Object.entries(values).map(([key, value]) => ({ name: parameterName(key), value })),
    });
    const made = lens("lens:orthok:vmxm", {
      kParameter: 7.8,
      mParameter: 3,
      pParameter: 7.85,
      totalDiameter: 11,
    });
    const flat = lens("lens:orthok:vmxm", {
      kParameter: 9.3,
      mParameter: 4.25,
      pParameter: 7.85,
      totalDiameter: 13,
    });
    expect(unmadeLensText([{ side: "OD", lens: made }, { side: "OG" }])).toBeNull();
    expect(
      unmadeLensText([
        { side: "OG", lens: made },
        { side: "OD", lens: flat },
      ]),
    ).toBe(
      "Lentille OD : K 9,3 hors fabrication (de 6,7 à 8,9), ØT 13 hors fabrication (de 9,5 à 12,1). " +
        "Une lentille qui ne se fabrique pas ainsi ne peut pas figurer au compte rendu.",
    );
    // Its order is blocked: the letter may not tell the prescriber of an axis of 93° in its place.
    const between = lens("lens:soft:sovra_t", {
      baseCurve: 8.4,
      sphere: -2,
      totalDiameter: 14.3,
      cylinder: -0.75,
      cylinderAxis: 92.5,
    });
    expect(unmadeLensText([{ side: "OG", lens: between }])).toBe(
      "Lentille OG : Axe 92,5 : pas un nombre entier. " +
        "Une lentille qui ne se fabrique pas ainsi ne peut pas figurer au compte rendu.",
    );
    // Kept from before such a radius was refused on the card: its flat radius across the steep meridian.
    const crossed = lens("lens:rigid:nerio_as_ti", {
      baseCurve: 7.8,
      steepBaseCurve: 7.9,
      sphere: -2,
      totalDiameter: 9.6,
    });
    expect(unmadeLensText([{ side: "OD", lens: crossed }])).toBe(
      "Lentille OD : r0' (7,90) doit être inférieur ou égal à r0 (7,80) : le méridien serré est le plus cambré. " +
        "Une lentille qui ne se fabrique pas ainsi ne peut pas figurer au compte rendu.",
    );
  });

  it("holds back a letter whose eyes keep a measure their fields refuse", () => {
    // Typed within its fields, a refraction and a keratometry go to the letter.
    const typed = { sphere: -30, cylinder: 15, axis: 180, addition: 4, kFlat: 7.8, kSteep: 7.8, hvid: 8 };
    expect(unprintedMeasureText([{ side: "OD", ...typed }, { side: "OG" }])).toBeNull();
    // Kept by an earlier version or a hand edit: the letter would tell the prescriber of these.
    expect(
      unprintedMeasureText([
        { side: "OG", sphere: -2, kFlat: 11.4 },
        { side: "OD", sphere: 32.5, axis: 181 },
      ]),
    ).toBe(
      "OD : Sphère 32,5 : valeur attendue entre −30 et 30, Axe 181 : valeur attendue entre 0 et 180. " +
        "OG : Kf 11,4 : valeur attendue entre 5 et 11. " +
        "Une mesure que sa case refuse ne peut pas figurer au compte rendu : corrigez-la dans le dossier.",
    );
    expect(unprintedMeasureText([{ side: "OD", kFlat: 7.8, kSteep: 7.95 }])).toBe(
      "OD : Ks (7,95) doit être inférieur ou égal à Kf (7,80) : en mm, le méridien serré est le plus cambré. " +
        "Une mesure que sa case refuse ne peut pas figurer au compte rendu : corrigez-la dans le dossier.",
    );
    // An exam's radii, finer than the hundredth: what is refused never reads as within its range.
    expect(unprintedMeasureText([{ side: "OD", kFlat: 11.0042, kSteep: 7.9 }])).toBe(
      "OD : Kf 11,004 : valeur attendue entre 5 et 11. " +
        "Une mesure que sa case refuse ne peut pas figurer au compte rendu : corrigez-la dans le dossier.",
    );
    expect(unprintedMeasureText([{ side: "OD", kFlat: 7.9012, kSteep: 7.9035 }])).toBe(
      "OD : Ks (7,904) doit être inférieur ou égal à Kf (7,901) : en mm, le méridien serré est le plus cambré. " +
        "Une mesure que sa case refuse ne peut pas figurer au compte rendu : corrigez-la dans le dossier.",
    );
  });

  it("leaves out what is not known", () => {
    // A birth date the calendar does not have is no birth date.
    const bare = report({ motif: "Gêne", wearer: { ...report({}).wearer, birthDate: "2015-13-45" } });
    expect([placeAndDate(bare), subjectText(bare), openingText(bare)]).toEqual([
      "Le 12 mars 2025",
      "Compte rendu d'adaptation en lentilles de contact",
      "Veuillez trouver ci-dessous le compte rendu d'adaptation de Léa Béranger.",
    ]);
    const full = report({
      kind: "control",
      motif: "Gêne",
      fileDate: "2025-03-03T23:30:00Z",
      letterhead: readLetterhead({ city: "Lyon" }),
      wearer: { ...bare.wearer, birthDate: "2015-01-31" },
    });
    expect([placeAndDate(full), subjectText(full), openingText(full)]).toEqual([
      "Lyon, le 12 mars 2025",
      "Compte rendu de contrôle en lentilles de contact (contrôle du 4 mars 2025) · motif : Gêne",
      "Veuillez trouver ci-dessous le compte rendu de contrôle de Léa Béranger (né(e) le 31/01/2015).",
    ]);
  });

  // Written on 12 March 2025: dated from 1900 to a month later, 12 April.
  it.each([
    ["2025-03-12", null],
    ["", null],
    ["1900-01-01", null],
    ["1899-12-31", "La date du compte rendu ne peut pas être avant 1900."],
    ["2025-04-12", null],
    ["2025-04-13", "La date du compte rendu ne peut pas être plus d'un mois après aujourd'hui."],
    ["2255-03-12", "La date du compte rendu ne peut pas être plus d'un mois après aujourd'hui."],
    ["20255-03-12", "La date du compte rendu ne peut pas être plus d'un mois après aujourd'hui."],
  ])("dates the letter %s, or refuses it with %s", (date, problem) => {
    const now = new Date(2025, 2, 12, 9);
    expect(reportDayProblem(date, now)).toBe(problem);
    const letterhead = readLetterhead({ city: "Lyon" });
    const line = placeAndDate(report({ date, letterhead }), now);
    expect(line.startsWith("Lyon, le ")).toBe(date !== "" && problem === null);
    if (problem) expect(line).toBe("Lyon");
  });

  it.each([
    [{ collyre: " " }, "Le renouvellement annuel est préconisé."],
    [{ solutionEntretien: "X", collyre: "Y" }, "L'entretien préconisé est : X + Y."],
    [{ collyre: "Y", deproteinisation: "Z" }, "L'entretien préconisé est : Y, avec Z une fois par semaine."],
  ])("names the care products of %o", (card, secondLine) => {
    expect(defaultComments(card).split("\n")[1]).toBe(secondLine);
  });

  it("finds its recipient in the card or on the platform", () => {
    expect(recipientOfCard({ practitioner: "" })).toBeNull();
    expect(recipientOfCard({ practitioner: "Roux" })?.lastName).toBe("Roux");
    // The card asks for "Dr…": the letter's "Docteur" is the title, written once.
    for (const practitioner of ["Dr Roux", " dr. Roux", "Docteur  Roux", "DR\u00a0Roux"])
      expect(recipientOfCard({ practitioner })?.lastName, practitioner).toBe("Roux");
    expect(recipientOfCard({ practitioner: "Drouet" })?.lastName).toBe("Drouet");
    expect(recipientOfCard({ practitioner: "Roux", reportRecipient: { lastName: "Blanc" } })?.lastName).toBe(
      "Blanc",
    );
    expect(
      recipientOfPrescriber({
        streetNumber: 4,
        streetName: "rue Haute",
        building: null,
        complementaryInfo: "BP 2",
      }).address,
    ).toBe("4 rue Haute, BP 2");
  });

  it("reads an acuity after the first colon, and the binocular ones from the eye that has them", () => {
    const acuities = initialAcuities([
      { side: "OD", distantVision: "monoyer:8/10 (sténopé : 10/10)", nearVision: "P2" },
      { side: "OG", binocularNearVision: "parinaud:P1.5" },
    ]);
    expect(acuities).toEqual({
      OD: { far: "8/10 (sténopé : 10/10)", near: "P2" },
      OG: { far: "", near: "" },
      binocular: { far: "", near: "P1.5" },
    });
  });
});

describe("the letterhead a report opens with", () => {
  const parc = { number: "104217", name: "Optique du Parc", city: "Nantes" };
  const halles = { number: "208533", name: "Lunetterie des Halles", city: "Dijon" };
  const typed = (account?: string) => ({
    name: "Optique du Parc",
    city: "Rezé",
    ...(account === undefined ? {} : { account }),
  });
  it.each([
    ["typed for the account signed in", typed("104217"), [parc], "Rezé", "104217"],
    ["typed for the second of the accounts", typed("208533"), [parc, halles], "Rezé", "208533"],
    ["typed for another shop", typed("104217"), [halles], "Dijon", "208533"],
    ["typed before it named its account", typed(), [halles], "Rezé", "208533"],
    ["typed without an account, read without one", typed(""), [], "Rezé", ""],
    ["typed for a shop, read without an account", typed("104217"), [], "", ""],
    ["never typed", null, [parc], "Nantes", "104217"],
  ])("%s", (_, stored, accounts, city, account) => {
    const choice = storedLetterhead(stored, accounts);
    expect([choice.letterhead.city, choice.account]).toEqual([city, account]);
  });
});
