import type { PhotoProtocol, PhotoStep } from "./protocol";

const VAULT: PhotoStep = {
  id: "vault",
  title: "Voûte centrale",
  settings: ["Coupe fine", "45°", "×16 à ×25"],
  instructions:
    "Fente fine inclinée à 45°, au centre de la cornée : la lentille, le réservoir de larmes et la cornée sur la même coupe.",
  checks: ["Lentille, réservoir et cornée visibles sur la coupe"],
  shots: [{ id: "center", label: "" }],
  illustration: "section45",
};

const FLUO: PhotoStep = {
  id: "fluo",
  title: "Fluo générale",
  settings: ["Lumière bleu cobalt", "Filtre jaune"],
  instructions: "Vue d'ensemble de la lentille posée.",
  checks: ["Le H mark visible"],
  shots: [{ id: "overview", label: "" }],
  illustration: "cobalt",
};

const DIAGNOSTIC_FLUO: PhotoStep = {
  ...FLUO,
  checks: ["Les 6 points limbiques visibles", ...FLUO.checks],
  illustration: "cobalt-diagnostic",
};

const EDGE: PhotoStep = {
  id: "edge",
  title: "Bord en rétro-illumination",
  settings: ["Rétro-illumination"],
  instructions: "Le bord de la lentille sur la sclère, quadrant par quadrant.",
  checks: [],
  shots: [
    { id: "nasal", label: "Nasal" },
    { id: "temporal", label: "Temporal" },
    { id: "superior", label: "Supérieur" },
    { id: "inferior", label: "Inférieur" },
  ],
  choice: { label: "Lumière", options: ["Blanche", "Bleue"] },
  illustration: "retro",
};

const ZURUDIVURI: PhotoStep = {
  id: "zurudivuri",
  title: "ZurudIvuri",
  settings: [],
  instructions: "La zone du ZurudIvuri.",
  checks: ["Les 3 points visibles"],
  shots: [{ id: "zurudivuri", label: "" }],
  illustration: "zurudivuri",
};

interface TrialLensFlags {
  /** No trial lens is chosen yet for that eye. */
  diagnostic: boolean;
  /** The chosen trial lens has this option. */
  zurudIvuri: boolean;
}

export const buildVevUderProtocol = ({ diagnostic, zurudIvuri }: TrialLensFlags): PhotoProtocol => ({
  id: "vevuder",
  lens: "VevUder",
  title: "Protocole VevUder",
  steps: [VAULT, diagnostic ? DIAGNOSTIC_FLUO : FLUO, EDGE, ...(zurudIvuri ? [ZURUDIVURI] : [])],
});
