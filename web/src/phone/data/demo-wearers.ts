import type { JsonObject } from "@/domain/json";
import type { ParameterKey } from "@/domain/lens";
import type { BySide, PerSide } from "@/domain/side";
import type { DemoCornea, TreatmentEffect } from "./demo-topography";

interface DemoEye {
  refraction: { sphere: number; cylinder: number; axis: number; addition?: number };
  cornea: DemoCornea;
  hvid: number;
}

export interface DemoFile {
  /** The demonstration never ages: its dates count back from today. */
  daysAgo: number;
  effect?: PerSide<TreatmentEffect>;
  /** Parameters changed from this visit on. */
  lensPatch?: PerSide<Partial<Record<ParameterKey, number>>>;
  acuity?: PerSide<string>;
}

/** Everyone here is made up. The lenses are computed from the eyes. */
export interface DemoWearer {
  firstName: string;
  lastName: string;
  age: number;
  model: string;
  eyes: BySide<DemoEye>;
  /** Oldest first. */
  files: DemoFile[];
  card?: JsonObject;
}

const eye = (
  [sphere, cylinder, axis, addition]: [number, number, number, number?],
  [kFlat, kSteep, axisDeg, e]: [number, number, number, number],
  hvid: number,
): DemoEye => ({
  refraction: { sphere, cylinder, axis, addition },
  cornea: { kFlat, kSteep, axisDeg, e },
  hvid,
});

const tenths = (right: number, left: number) => ({ OD: `monoyer:${right}/10`, OG: `monoyer:${left}/10` });

export const DEMO_WEARERS: readonly DemoWearer[] = [
  {
    firstName: "Inès",
    lastName: "Valcourt",
    age: 11,
    model: "lens:orthok:vmxm",
    eyes: {
      OD: eye([-3, -0.5, 5], [7.8, 7.68, 5, 0.52], 11.7),
      OG: eye([-2.75, -0.25, 175], [7.82, 7.72, 175, 0.5], 11.7),
    },
    files: [
      { daysAgo: 96 },
      {
        daysAgo: 88,
        effect: {
          OD: { flattening: 1.9, zoneRadius: 1.7, shift: { x: -0.35, y: -0.2 } },
          OG: { flattening: 1.8, zoneRadius: 1.7 },
        },
        lensPatch: { OD: { totalDiameter: 11 } },
        acuity: tenths(8, 9),
      },
      {
        daysAgo: 2,
        effect: {
          OD: { flattening: 3.1, zoneRadius: 2, shift: { x: -0.12, y: -0.08 } },
          OG: { flattening: 2.8, zoneRadius: 2 },
        },
        lensPatch: { OD: { mParameter: 3.25 } },
        acuity: tenths(10, 10),
      },
    ],
    card: {
      phone: "06 39 98 12 40",
      email: "famille.valcourt@courrier.example",
      practitioner: "Dr Aubanel",
      refractionOD: { sphere: "-3.00", cylinder: "-0.50", axis: "5", hvid: "11.7" },
      refractionOG: { sphere: "-2.75", cylinder: "-0.25", axis: "175", hvid: "11.7" },
      deproteinisation: "Protelis",
      solutionEntretien: "Tavrelis Omnivex",
      notes: "Natation deux fois par semaine. Pose ses lentilles seule.",
    },
  },
  {
    firstName: "Malo",
    lastName: "Kervadec",
    age: 9,
    model: "lens:orthok:vmx_duruzuzodo_sph",
    eyes: {
      OD: eye([-2, 0, 0], [7.7, 7.62, 0, 0.48], 11.6),
      OG: eye([-2.25, -0.25, 10], [7.68, 7.58, 10, 0.48], 11.6),
    },
    files: [
      { daysAgo: 45 },
      {
        daysAgo: 12,
        effect: {
          OD: { flattening: 2.1, zoneRadius: 1.6 },
          OG: { flattening: 2.3, zoneRadius: 1.6, shift: { x: 0.2, y: 0 } },
        },
        acuity: tenths(10, 9),
      },
    ],
    card: { phone: "06 39 98 55 07", practitioner: "Dr Rouvière", collyre: "Lacrivex" },
  },
  {
    firstName: "Hélène",
    lastName: "Désormière",
    age: 54,
    model: "lens:rigid:solance_prog_ds",
    eyes: {
      OD: eye([1.5, -0.5, 90, 2], [7.9, 7.8, 90, 0.45], 11.5),
      OG: eye([1.75, -0.5, 85, 2], [7.92, 7.82, 85, 0.45], 11.5),
    },
    files: [{ daysAgo: 20, acuity: tenths(10, 10) }],
    card: {
      phone: "06 39 98 73 21",
      email: "h.desormiere@courrier.example",
      solutionEntretien: "Tavrelis Perivex",
      notes: "Travail sur écran toute la journée.",
    },
  },
  {
    firstName: "Bastien",
    lastName: "Orsenne",
    age: 38,
    model: "lens:rigid:nerio_vantor",
    eyes: {
      OD: eye([-5.5, -1, 180], [7.75, 7.55, 180, 0.5], 11.9),
      OG: eye([-5, -0.75, 5], [7.78, 7.62, 5, 0.5], 11.9),
    },
    files: [
      { daysAgo: 410 },
      { daysAgo: 38, lensPatch: { OG: { totalDiameter: 10.2 } }, acuity: tenths(10, 10) },
    ],
  },
  {
    firstName: "Salma",
    lastName: "Benkiran",
    age: 27,
    model: "lens:orthok:vmxt",
    eyes: {
      OD: eye([-2.5, -1.5, 175], [7.9, 7.55, 175, 0.55], 11.8),
      OG: eye([-2.25, -1.5, 5], [7.88, 7.56, 5, 0.55], 11.8),
    },
    files: [
      { daysAgo: 130 },
      {
        daysAgo: 70,
        effect: {
          OD: { flattening: 2.7, zoneRadius: 2.1, shift: { x: 0, y: -0.25 } },
          OG: { flattening: 2.5, zoneRadius: 2.1 },
        },
        acuity: tenths(9, 10),
      },
    ],
  },
  {
    firstName: "Tom",
    lastName: "Faugerolle",
    age: 14,
    model: "lens:rigid:nerio_zym",
    eyes: {
      OD: eye([-6.5, -0.75, 10], [7.6, 7.46, 10, 0.5], 11.6),
      OG: eye([-6.25, -0.5, 170], [7.62, 7.5, 170, 0.5], 11.6),
    },
    files: [{ daysAgo: 150, acuity: tenths(9, 9) }],
  },
  {
    firstName: "Victor",
    lastName: "Lanzerac",
    age: 45,
    model: "lens:orthok:vmxh",
    eyes: {
      OD: eye([1.5, 0, 0], [8, 7.92, 0, 0.45], 11.8),
      OG: eye([1.75, 0, 0], [8.02, 7.94, 0, 0.45], 11.8),
    },
    files: [{ daysAgo: 380 }],
  },
];
