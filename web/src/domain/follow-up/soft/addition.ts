import { type SoftLens, softFamilyOf } from "./lens";

export const GO_MULTIFOCAL = "Envisagez un équipement en DODEV ou SOVRA Multifocale.";
const MORE_PLUS =
  "Essayez d'augmenter la puissance convexe de l'œil VP en contrôlant la vision binoculaire VL";
const AT_THE_LIMIT = `${MORE_PLUS} ou contactez l'assistance technique.`;

interface AdditionAdvice {
  addition?: number;
  message?: string;
}

function nextProfile(level: number, extra: number): AdditionAdvice {
  if (extra >= 0.5) return level >= 3 ? { addition: level, message: AT_THE_LIMIT } : { addition: level + 1 };
  return { addition: extra <= -0.75 && level > 1 ? level - 1 : level };
}

function levelFor(total: number): number {
  if (total < 2.25) return 1.75;
  return total < 3 ? 2.5 : 3.25;
}

function nextLevel(level: number, extra: number): AdditionAdvice {
  const total = level + extra;
  const addition = levelFor(total);
  if (total < 0.5) return { addition, message: "Une géométrie unifocale semble plus adaptée." };
  if (total > 3.75) return { addition, message: AT_THE_LIMIT };
  return { addition, message: extra !== 0 && addition === level ? `${MORE_PLUS}.` : undefined };
}

/** The addition to order, when the over-refraction finds `extra` dioptres more at near. */
export function adviseAddition({ model, addition }: SoftLens, extra: number): AdditionAdvice {
  const family = softFamilyOf(model);
  if (!family) return {};
  if (addition === undefined) return { message: extra > 0.5 ? GO_MULTIFOCAL : undefined };
  return family === "ilvot" ? nextProfile(addition, extra) : nextLevel(addition, extra);
}
