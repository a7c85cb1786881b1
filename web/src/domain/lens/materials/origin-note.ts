import type { Side } from "@/domain/side";

/** Where the keratometry of an eye sent without a topography came from. */
export interface MeasuresOrigin {
  side: Side;
  /** Another platform file, a topography kept on this workstation, or the keyboard. */
  origin: "dossier" | "poste" | "saisie";
  /** The other file's date, as it is to be shown. */
  date?: string | null;
  /** The other file holds a topography. */
  hasTopography?: boolean;
}

function originText({ origin, date, hasTopography }: MeasuresOrigin): string {
  if (origin === "poste") return "topographie gardée sur le poste qui a fait le calcul.";
  if (origin !== "dossier") return "kératométrie saisie au clavier, sans topographie.";
  const source = date ? `mesures reprises du dossier du ${date}` : "mesures reprises d'un autre dossier";
  return source + (hasTopography ? ", qui porte la topographie." : " (sans topographie).");
}

/** The note left on a file created from a local calculation. Null when there is nothing to say. */
export function originNote(origins: readonly MeasuresOrigin[]): string | null {
  const sentences = [...new Set(origins.map(originText))].map((text) => {
    const sides = origins.filter((entry) => originText(entry) === text).map(({ side }) => side);
    return `${sides.join(" et ")} : ${text}`;
  });
  return sentences.length > 0 ? `Calcul fait dans Orvane Veltra. ${sentences.join(" ")}` : null;
}
