import { describe, expect, it } from "vitest";
import { parameterName } from "../lens";
import type { Side } from "../side";
import type { EyeRecord } from "../visits";
import {
  buildOrderSheet,
  catalogueLink,
  type LensOrderRecord,
  orderBlock,
  orderLines,
  orderParametersText,
  orderSearch,
  readOrders,
  recordedSheetBlock,
  sheetText,
} from ".";

function eye(side: Side, values: Record<string, number>, lens: object = {}): EyeRecord {
  const parameters = Object.entries(values).map(([key, value]) => ({ name: parameterName(key), value }));
  return { side, lens: { type: "lens:type:rigid", model: "lens:rigid:nerio_ds", parameters, ...lens } };
}

// A lens of each model with every value its order line is made of, which each case then changes.
const MADE: Record<string, Record<string, number>> = {
  "lens:rigid:nerio_ds": { baseCurve: 7.8, sphere: -2, totalDiameter: 10.5 },
  "lens:rigid:vantor_k": { baseCurve: 7.8, sphere: -2, totalDiameter: 10 },
  "lens:rigid:solance_prog_ds": { baseCurve: 7.8, sphere: -2, totalDiameter: 9, addition: 2 },
  "lens:soft:sovra_s": { baseCurve: 8.4, sphere: -2, totalDiameter: 14.3 },
  "lens:soft:sovra_t": { baseCurve: 8.4, sphere: -2, totalDiameter: 14.3, cylinder: -0.75, cylinderAxis: 90 },
  "lens:soft:ilvo_t": { baseCurve: 8.6, sphere: -2, totalDiameter: 14.2, addition: 2 },
  "lens:soft:sovra_multifocal_near": { baseCurve: 8.7, sphere: -2, totalDiameter: 14, addition: 2.5 },
  "lens:orthok:vmxm": { kParameter: 7.8, mParameter: 1, pParameter: 7.8, totalDiameter: 10.6 },
  "lens:orthok:vmxm_near": {
    kParameter: 7.8,
    mParameter: 1,
    pParameter: 7.8,
    totalDiameter: 10.6,
    addition: 1,
  },
  "lens:orthok:vmxt": {
    kParameter: 7.8,
    steepKParameter: 7.6,
    mParameter: 1,
    cParameter: 1,
    pParameter: 7.8,
    steepPParameter: 7.6,
    totalDiameter: 10.6,
  },
};

const madeEye = (side: Side, model: string, values: Record<string, number> = {}) =>
  eye(side, { ...MADE[model], ...values }, { model });

const WEARER = { id: "w1", lastName: "Béranger", firstName: "Léa", birthDate: "2015-01-31" };

describe("the order sheet", () => {
  it.each<[Record<string, number>, string]>([
    [{ sphere: 0, cylinder: 0, cylinderAxis: 90, mParameter: 0 }, "Sph 0,00 · M 0,00"],
    [{ cylinderAxis: 180, cylinder: -1.25 }, "Cyl -1,25 · Axe 180"],
    [{ cylinderAxis: 0, cylinder: -1 }, "Cyl -1,00 · Axe 0"],
    [{ cylinderAxis: 92.5, cylinder: -1 }, "Cyl -1,00 · Axe 92,50"],
    [
      { prism: 1, edgeClearance: 2, peripheralRadius1: 8.5, totalDiameter: 10.6, baseCurve: 7.8 },
      "r0 7,80 · Ø 10,60 · r1 8,50 · Dégagement 2 · Prisme 1,00",
    ],
    [{ favor_myopia_control: 1, centreTearLayerThickness: 12, addition: 0, kParameter: 8 }, "K 8,00"],
    // The horizontal meridian is an axis the laboratory must be given.
    [{ cornealAxis: 0, steepBaseCurve: 7.7 }, "r'0 7,70 · Axe cornée 0"],
  ])("writes %o as %s", (values, text) => {
    // Values of several families on one lens: a model the catalogue does not know keeps each of them.
    const lens = eye("OD", values, { model: "lens:rigid:other" });
    expect(orderLines([lens]).map(orderParametersText)).toEqual([text]);
  });

  it.each([
    ["VMXM with e f −0.30", "lens:orthok:vmxm", { eccentricity: -0.3 }, true],
    ["VMXM with e 0.25", "lens:orthok:vmxm", { eccentricity: 0.25, steepEccentricity: 0.25 }, false],
    [
      "a rigid lens with one negative e",
      "lens:rigid:nerio_ds",
      { eccentricity: -0.3, steepEccentricity: 0.4 },
      false,
    ],
    [
      "a rigid lens with both e negative",
      "lens:rigid:nerio_ds",
      { eccentricity: -0.3, steepEccentricity: -0.1 },
      true,
    ],
  ])("with %s on the left eye, is blocked: %s", (_, model, eccentricities, blocked) => {
    const eyes = [madeEye("OD", "lens:rigid:nerio_ds"), { ...madeEye("OG", model), ...eccentricities }];
    expect(orderBlock(eyes)).toBe(
      blocked
        ? "OG : Une ou des excentricités sont négatives : vérifiez la kératométrie. La commande est bloquée."
        : null,
    );
  });

  // The VODO lens of a K typed as 20 on the card, with what the engine gave for it; then within range.
  it.each<[string, string, Record<string, number>, string | null]>([
    [
      "VODO",
      "lens:orthok:vmxt",
      { kParameter: 20, mParameter: -59.75, cParameter: 62.75, steepKParameter: 7.6, totalDiameter: 10.6 },
      "OD : K 20 hors fabrication (de 6,7 à 8,9), M −59,75 hors fabrication (de −0,5 à 9), C 62,75 hors fabrication (de −0,5 à 5). La commande est bloquée.",
    ],
    ["VODO", "lens:orthok:vmxt", { kParameter: 8.9, mParameter: -0.5, cParameter: 5 }, null],
    // Each value is named as its line of the sheet names it.
    [
      "VODO",
      "lens:orthok:vmxt",
      { steepKParameter: 9.2, cParameter: 1 },
      "OD : K' 9,2 hors fabrication (de 6,7 à 8,9), K' (9,20) doit être inférieur ou égal à K (7,80) : le méridien serré est le plus cambré. La commande est bloquée.",
    ],
    [
      "NERIO AS TI",
      "lens:rigid:nerio_as_ti",
      { baseCurve: 7.8, steepBaseCurve: 6.5, sphere: -2, totalDiameter: 9.6 },
      "OD : r'0 6,5 hors fabrication (de 6,9 à 8,9). La commande est bloquée.",
    ],
    [
      "NERIO DS",
      "lens:rigid:nerio_ds",
      { baseCurve: 20, sphere: 59.5 },
      "OD : r0 20 hors fabrication (de 6,9 à 8,9), Sph 59,5 hors fabrication (de −28 à 28). La commande est bloquée.",
    ],
    [
      "VMXM",
      "lens:orthok:vmxm",
      { kParameter: 7.8, totalDiameter: 25 },
      "OD : Ø 25 hors fabrication (de 9,5 à 12,1). La commande est bloquée.",
    ],
    // The keratoconus lens is made in Ro 5.1 to 8.5, Sph −30 to 5 and Ø 9.6 to 10.4, as its rule has it.
    [
      "Vantor K",
      "lens:rigid:vantor_k",
      { baseCurve: 20, sphere: 5.25, totalDiameter: 10.4 },
      "OD : r0 20 hors fabrication (de 5,1 à 8,5), Sph 5,25 hors fabrication (de −30 à 5). La commande est bloquée.",
    ],
    ["Vantor K", "lens:rigid:vantor_k", { baseCurve: 8.5, sphere: -30, totalDiameter: 9.6 }, null],
    // An offset typed as the radius or diameter it offsets.
    [
      "NERIO DS",
      "lens:rigid:nerio_ds",
      { peripheralRadius1: 8.4, backOpticalZoneDiameter: 7.8, prism: 1.5 },
      "OD : Øzo 7,8 hors fabrication (de −2,3 à 0,3), r1 8,4 hors fabrication (de −0,55 à 0,55). La commande est bloquée.",
    ],
    [
      "Solance prog DS",
      "lens:rigid:solance_prog_ds",
      { baseCurve: 7.8, nearVisionSegmentHeight: 5.2, intermediateVisionPower: -2.25 },
      "OD : F'v VI −2,25 hors fabrication (de −2 à 2). La commande est bloquée.",
    ],
    // A soft lens is made in its family's diameters, base curves and addition levels alone.
    ["SOVRA S", "lens:soft:sovra_s", {}, null],
    [
      "SOVRA S",
      "lens:soft:sovra_s",
      { totalDiameter: 14, baseCurve: 8.5 },
      "OD : r0 8,5 hors fabrication (7,5, 7,8, 8,1, 8,4, 8,7, 9, 9,3 ou 9,6), Ø 14 hors fabrication (13,8, 14,3 ou 14,8). La commande est bloquée.",
    ],
    [
      "SOVRA Multifocal Near",
      "lens:soft:sovra_multifocal_near",
      { addition: 2 },
      "OD : Add 2 hors fabrication (1,75, 2,5 ou 3,25). La commande est bloquée.",
    ],
    // A toric lens is marked at whole degrees, from 0 to 180: the letter would round 92,5 to 93°.
    ["SOVRA T", "lens:soft:sovra_t", { cylinderAxis: 0 }, null],
    ["SOVRA T", "lens:soft:sovra_t", { cylinderAxis: 180 }, null],
    [
      "SOVRA T",
      "lens:soft:sovra_t",
      { cylinderAxis: 92.5 },
      "OD : Axe 92,5 : pas un nombre entier. La commande est bloquée.",
    ],
    // A VMX M is made in OT by 0,2 mm, K by 0,05 mm and M by 0,25 D; a NERIO DS by 0,25 D.
    [
      "VMX M",
      "lens:orthok:vmxm",
      { totalDiameter: 10.65 },
      "OD : Ø 10,65 hors fabrication (par pas de 0,2). La commande est bloquée.",
    ],
    [
      "VMX M",
      "lens:orthok:vmxm",
      { kParameter: 7.83, mParameter: 2.6 },
      "OD : K 7,83 hors fabrication (par pas de 0,05), M 2,6 hors fabrication (par pas de 0,25). La commande est bloquée.",
    ],
    [
      "NERIO DS",
      "lens:rigid:nerio_ds",
      { sphere: -2.1 },
      "OD : Sph −2,1 hors fabrication (par pas de 0,25). La commande est bloquée.",
    ],
    // The near segment takes one of three shares of the intermediate height, numbered 0 to 2.
    [
      "Solance prog DS",
      "lens:rigid:solance_prog_ds",
      { baseCurve: 7.8, segmentsHeightDistribution: 3 },
      "OD : Répartition VI/VP 3 : 0, 1 ou 2. La commande est bloquée.",
    ],
    // A toric lens kept from before its steep radius was refused on the card: its flat one would lie across
    // the cornea's steep meridian.
    [
      "NERIO AS TI",
      "lens:rigid:nerio_as_ti",
      { baseCurve: 7.8, steepBaseCurve: 7.9, sphere: -2, totalDiameter: 9.6 },
      "OD : r'0 (7,90) doit être inférieur ou égal à r0 (7,80) : le méridien serré est le plus cambré. La commande est bloquée.",
    ],
  ])("of a %s lens with %o is blocked by %s", (_, model, values, block) => {
    expect(orderBlock([madeEye("OD", model, values), madeEye("OG", "lens:rigid:nerio_ds")])).toBe(block);
  });

  // A lens's material and tint come from the eye's record as they were kept: a design changed from a NERIO DS
  // in PMMA kept its PMMA, which NERIO Zymora is not made in; a platform lens may hold any material.
  it.each<[string, string, string | null, string | null]>([
    [
      "lens:rigid:nerio_zym",
      "single_vision:material:pmma",
      null,
      "PMMA : matériau que Orvane ne propose pas pour ce modèle",
    ],
    [
      "lens:rigid:nerio_ds",
      "single_vision:material:pmma",
      "single_vision:color:pmma:purple",
      "PMMA Violet : teinte que Orvane ne propose pas pour ce matériau",
    ],
    [
      "lens:orthok:vmxm",
      "soft_material:sih",
      null,
      "Silicone Hydrogel : matériau que Orvane ne propose pas pour ce modèle",
    ],
    // The same material in its multifocal form, and a model that is made in its related model's materials.
    ["lens:rigid:nerio_ds", "multifocal:material:pmma", "multifocal:color:pmma:colorless", null],
    [
      "lens:rigid:kymok_dt",
      "single_vision:material:boston_es_18",
      "single_vision:color:boston_es_18:gray",
      null,
    ],
  ])("of a %s in %s %s is blocked by %s", (model, material, color, reason) => {
    const values = MADE[model] ?? MADE["lens:rigid:nerio_ds"];
    const lens = eye("OD", values, { model, material, color });
    expect(orderBlock([lens])).toBe(reason && `OD : ${reason}. La commande est bloquée.`);
  });

  it("leaves off the sheet a value that is no parameter of its model, as the platform is sent none", () => {
    const lens = madeEye("OD", "lens:orthok:vmxm", { sphere: -99, baseCurve: 20 });
    expect(orderLines([lens])[0].params.map(({ label }) => label)).toEqual(["K", "Ø", "M", "P"]);
    expect(orderBlock([lens])).toBeNull();
  });

  // A value that makes the lens and is left off the sheet, absent or at 0, would be ordered as no value.
  it.each<[string, Record<string, number | undefined>, string]>([
    ["lens:rigid:nerio_ds", { totalDiameter: undefined }, "Ø manquant"],
    ["lens:orthok:vmxm", { totalDiameter: 0 }, "Ø manquant"],
    ["lens:orthok:vmxm", { kParameter: 0, pParameter: undefined }, "K manquant, P manquant"],
    ["lens:rigid:vantor_k", { baseCurve: undefined }, "r0 manquant"],
    // The near lens of an addition of 0 would go out as its far one.
    ["lens:orthok:vmxm_near", { addition: 0 }, "Add manquant"],
    // DODEV's near levels are P1 to P3, where the field's default range would have taken 0.
    ["lens:soft:ilvo_t", { addition: 0 }, "Add manquant"],
    [
      "lens:rigid:solance_prog_ds",
      { addition: undefined, sphere: 20 },
      "Add manquant, Sph 20 hors fabrication (de −18 à 13)",
    ],
  ])("of a %s lens with %o is blocked: %s", (model, change, reason) => {
    const values = Object.fromEntries(
      Object.entries({ ...MADE[model], ...change }).filter(([, value]) => value !== undefined),
    ) as Record<string, number>;
    expect(orderBlock([eye("OD", values, { model }), madeEye("OG", "lens:rigid:nerio_ds")])).toBe(
      `OD : ${reason}. La commande est bloquée.`,
    );
  });

  // NERIO DS TE is made in Cyl −5 to 0: at 0 it is a spherical lens, neither its cylinder nor its axis missing.
  it.each<Record<string, number>>([{ cylinder: 0, cylinderAxis: 180 }, { cylinder: 0 }])(
    "orders a NERIO DS TE with %o",
    (values) => {
      const lens = { baseCurve: 7.8, sphere: -2, totalDiameter: 9.5, ...values };
      expect(orderBlock([eye("OD", lens, { model: "lens:rigid:nerio_ds_te" })])).toBeNull();
    },
  );

  it("holds back a model the catalogue does not know, and asks nothing of myopia control, off when missing", () => {
    // A stored lens of a withdrawn model has no step nor range its values could be checked by.
    expect(orderBlock([eye("OD", { sphere: -2 }, { model: "lens:rigid:gone" })])).toBe(
      "OD : modèle Gone absent du catalogue, ses valeurs ne peuvent être vérifiées. La commande est bloquée.",
    );
    expect(orderBlock([madeEye("OD", "lens:orthok:vmxm")])).toBeNull();
  });

  it("names the reason of each eye that is held back", () => {
    // NERIO DS is made in r0 6.9 to 8.9; both ortho-K eccentricities negative block a VMXM.
    const eyes = [
      madeEye("OD", "lens:rigid:nerio_ds", { baseCurve: 9 }),
      { ...madeEye("OG", "lens:orthok:vmxm"), eccentricity: -0.1 },
    ];
    expect(orderBlock(eyes)).toBe(
      "OD : r0 9 hors fabrication (de 6,9 à 8,9). La commande est bloquée. OG : Une ou des excentricités sont négatives : vérifiez la kératométrie. La commande est bloquée.",
    );
  });

  // Its sheet is read back as the ordering form would be given it: a made lens of each model goes again.
  // NERIO DS TE is a spherical lens at Cyl 0, which the sheet leaves off with its axis.
  const RECORDED = {
    ...MADE,
    "lens:rigid:nerio_ds_te": {
      baseCurve: 7.8,
      sphere: -2,
      totalDiameter: 9.5,
      cylinder: 0,
      cylinderAxis: 180,
    },
  };
  it.each(Object.entries(RECORDED))(
    "copies again a recorded order of a %s made as it is",
    (model, values) => {
      const lines = orderLines([eye("OD", values, { model }), eye("OG", values, { model })]);
      expect(lines).toHaveLength(2);
      expect(recordedSheetBlock({ lines })).toBeNull();
    },
  );

  it("holds back a recorded order whose sheet holds a value its model is not made in, or lacks one", () => {
    const [made] = orderLines([madeEye("OD", "lens:orthok:vmxm")]);
    const withValue = (label: string, value: string | null) => ({
      ...made,
      params: made.params.flatMap((param) =>
        param.label !== label ? param : value === null ? [] : { label, value },
      ),
    });
    expect(
      recordedSheetBlock({ lines: [withValue("K", "7,83"), { ...withValue("Ø", null), side: "OG" }] }),
    ).toBe(
      "OD : K 7,83 hors fabrication (par pas de 0,05). La commande est bloquée. OG : Ø manquant. La commande est bloquée.",
    );
    // A toric lens's axis is on its sheet even at 0°: one missing beside Cyl −0,75 was never given.
    const [toric] = orderLines([madeEye("OD", "lens:soft:sovra_t")]);
    const withoutAxis = { ...toric, params: toric.params.filter(({ label }) => label !== "Axe") };
    expect(recordedSheetBlock({ lines: [withoutAxis] })).toBe("OD : Axe manquant. La commande est bloquée.");
    // A model the catalogue no longer knows cannot be checked, and is held back as on the order window.
    expect(recordedSheetBlock({ lines: [{ ...withValue("K", "20,00"), modelId: "lens:rigid:gone" }] })).toBe(
      "OD : modèle Gone absent du catalogue, ses valeurs ne peuvent être vérifiées. La commande est bloquée.",
    );
  });

  it("reads the eccentricities on the cornea the lenses were fitted on, and the lenses on the file", () => {
    const moulded = { ...madeEye("OG", "lens:orthok:vmxm"), eccentricity: -0.3 };
    const first = { ...madeEye("OG", "lens:orthok:vmxm"), eccentricity: 0.5 };
    expect(orderBlock([moulded], [first])).toBeNull();
    expect(orderBlock([first], [moulded])).toMatch(/^OG : Une ou des excentricités sont négatives/);
  });

  it("has no line for an eye without a lens, a model or a parameter to order", () => {
    expect(orderLines([{ side: "OD" }, eye("OG", { addition: 0 })])).toEqual([]);
    expect(orderLines([eye("OD", { sphere: 1 }, { model: "" })])).toEqual([]);
  });

  it("is copied one line an eye, the right eye first", () => {
    const tinted = { material: "single_vision:material:boston_xo_100", color: "lens:color:purple" };
    const eyes = [eye("OG", { baseCurve: 7.75 }), eye("OD", { sphere: -2, baseCurve: 7.8 }, tinted)];
    expect(sheetText(buildOrderSheet(WEARER, "Dossier 2", eyes)).split("\n")).toEqual([
      "Commande · Béranger Léa · né(e) le 31/01/2015 · Dossier 2",
      "OD · NERIO DS · Boston XO (Dk100) Violet · r0 7,80 · Sph -2,00",
      "OG · NERIO DS · r0 7,75",
    ]);
    expect(sheetText(buildOrderSheet({ ...WEARER, birthDate: null }, "", []))).toBe(
      "Commande · Béranger Léa",
    );
  });

  it.each([
    ["VMX M Near", "VMX"],
    ["NERIO AS XL TE", "NERIO%20AS%20XL"],
    ["Solance Prog bito", "Solance%20Prog"],
    ["VANTE", "VANTE"],
  ])("searches the catalogue for %s as %s", (model, term) => {
    expect(catalogueLink("https://shop.example", model)).toBe(
      `https://shop.example/catalogue?search=${term}`,
    );
  });
});

describe("the history", () => {
  const sheet = buildOrderSheet(WEARER, "Calcul local", [eye("OD", { sphere: -2 })]);
  const record = (id: string, data: unknown, status = "prepared"): LensOrderRecord => ({
    id,
    wearerId: "w9",
    wearerName: "Martin Jean Paul",
    fileId: null,
    status,
    createdAt: "",
    updatedAt: "",
    data,
  });

  it("skips damaged records and names a wearer that the document lacks", () => {
    const records = [
      record("a", { wearer: WEARER, sheet }, "placed"),
      record("b", null),
      record("c", { sheet: { lines: "OD" } }),
      record("d", { sheet }, "Placed"),
    ];
    expect(readOrders(records)).toMatchObject([
      { id: "a", status: "placed", wearer: WEARER },
      { id: "d", status: "prepared", wearer: { id: "w9", lastName: "Martin", firstName: "Jean Paul" } },
    ]);
  });

  it.each([
    ["", 1],
    ["BERANGER lé", 1],
    ["nerio-ds", 1],
    ["calcul", 1],
    ["Léa Béranger", 0],
    ["lea calcul", 0],
  ])("finds with %j %i order", (query, count) => {
    expect(orderSearch(readOrders([record("a", { sheet })]))(query)).toHaveLength(count);
  });
});
