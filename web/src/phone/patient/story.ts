import { formatNumber, roundAsWritten } from "@/domain/numbers";

export interface StoryPage {
  key: "cornea" | "lens" | "night" | "vision" | "progress";
  kicker: string;
  title: string;
  text: string;
}

export interface StoryFacts {
  firstName: string;
  age: number | null;
  /** Null without a lens that can be simulated. */
  lens: "orthok" | "rigid" | null;
  /** Between the first topography and the latest; null when there are not two. */
  difference: { centralChange: number | null } | null;
}

const FORMAL_FROM_AGE = 16;
const TEARS = "La lumière verte montre les larmes qui circulent dessous.";

/** The pages that explain a fitting to its wearer, in the familiar form for a child. */
export function storyPages({ firstName, age, lens, difference }: StoryFacts): StoryPage[] {
  const say = (familiar: string, formal: string) =>
    age !== null && age < FORMAL_FROM_AGE ? familiar : formal;
  const [yourEye, your] = [say("ton œil", "votre œil"), say("Ta", "Votre")];

  const cornea: StoryPage = {
    key: "cornea",
    kicker: `${firstName}, voici ${yourEye}`,
    title: `${your} cornée en couleurs`,
    text: `Le topographe a mesuré la surface de ${yourEye}, point par point. Rouge : plus bombé. Bleu : plus plat.`,
  };

  if (lens !== "orthok") {
    const dayLens: StoryPage = {
      key: "lens",
      kicker: `${your} lentille`,
      title: `Faite sur mesure pour ${yourEye}`,
      text: `Sa forme suit celle de ${say("ta", "votre")} cornée. ${TEARS}`,
    };
    const vision: StoryPage = {
      key: "vision",
      kicker: say("Avec tes lentilles", "Avec vos lentilles"),
      title: say("Tu vois net", "Une vision nette"),
      text: "Une vision stable et confortable, du matin au soir.",
    };
    return lens ? [cornea, dayLens, vision] : [cornea, vision];
  }

  // As it is told, to the tenth: a change too small to be told is no flattening.
  const flattening = -roundAsWritten(difference?.centralChange ?? 0, 1);
  const progress: StoryPage = {
    key: "progress",
    kicker: say("Tes progrès", "Vos progrès"),
    title:
      flattening > 0
        ? `${your} cornée s'est aplatie de ${formatNumber(flattening, 1)} dioptries`
        : "Avant / après",
    text: `La zone bleue au centre, c'est la partie aplatie par la lentille : c'est elle qui corrige ${say("ta", "votre")} myopie.`,
  };
  return [
    cornea,
    {
      key: "lens",
      kicker: `${your} lentille de nuit`,
      title: "Faite sur mesure, posée au coucher",
      text: `Elle est dessinée pour ${yourEye}. ${TEARS}`,
    },
    {
      key: "night",
      kicker: say("Pendant que tu dors", "Pendant votre sommeil"),
      title: "La cornée prend doucement sa nouvelle forme",
      text: `Quelques millièmes de millimètre suffisent. Sans douleur et sans ${say("opération", "chirurgie")} : c'est réversible.`,
    },
    {
      key: "vision",
      kicker: "Au réveil",
      title: say("Tu vois net toute la journée", "Une vision nette toute la journée"),
      text: say(
        "Plus besoin de lunettes ni de lentilles en classe, au sport, partout.",
        "Sans lunettes ni lentilles dans la journée, au travail comme au sport.",
      ),
    },
    ...(difference ? [progress] : []),
  ];
}
