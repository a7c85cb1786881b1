import "./patient.css";
import { type ReactNode, useMemo, useRef, useState } from "react";
import { isOrthoK } from "@/domain/fluorescein";
import { DottedWaves, WHITE_DOTS } from "@/ui/DottedWaves";
import type { PhoneDataSource } from "../data/data-source";
import { useTopographies } from "../data/useTopographies";
import { Cover } from "../kit/Cover";
import { Button, CloseButton } from "../kit/controls";
import { useViewport } from "../kit/useViewport";
import type { PatientContext } from "../navigation";
import { feedback } from "../shell/feedback";
import { lensOf, refusedKeratometry } from "../studio/eye-model";
import { differenceOf } from "../topography/difference";
import { TopographyThumb } from "../topography/TopographyThumb";
import { sharedRange } from "../topography/thumbnail";
import { NightScene } from "./NightScene";
import { BlinkingLens, LetterChart, Progress } from "./pictures";
import { type StoryPage, storyPages } from "./story";

/** In dioptres, when neither the eye nor the lens tells. */
const USUAL_CORRECTION = 2;

interface PatientPresentationProps {
  source: PhoneDataSource;
  ctx: PatientContext;
  onClose: () => void;
}

/** The side of the presentation's pictures, in CSS pixels, on a screen this wide. */
export const presentationPictureSize = (viewportWidth: number): number => Math.min(viewportWidth - 48, 360);

/** The fitting, told to its wearer in a few pictures. */
export function PatientPresentation({ source, ctx, onClose }: PatientPresentationProps) {
  const { eye, side, fileIds } = ctx;
  const size = presentationPictureSize(useViewport().width);
  const lens = useMemo(() => lensOf(eye), [eye]);
  // The lens is drawn on the keratometry: not on one that its fields refuse.
  const drawn = lens && !refusedKeratometry(eye) ? lens : null;
  const maps = useTopographies(source, fileIds, side);
  // While one is still being read, another would pass for the first or the latest.
  const [before, ...later] = maps.includes(undefined)
    ? []
    : maps.flatMap((points) => (points ? [points] : []));
  const today = later.at(-1);
  const evolution = useMemo(() => {
    const difference = today && differenceOf(before, today);
    return difference ? { before, today, difference, range: sharedRange(before, today) } : null;
  }, [before, today]);

  const orthoK = lens !== null && isOrthoK(lens);
  const correction = Math.abs(eye.sphere ?? (lens?.kind === "vmxm" ? lens.p.M : USUAL_CORRECTION));
  const pages = storyPages({
    ...ctx,
    lens: orthoK ? "orthok" : lens && "rigid",
    difference: evolution?.difference ?? null,
  });

  function picture({ key }: StoryPage, playing: boolean): ReactNode {
    switch (key) {
      case "cornea":
        if (!before) return <div className="m-patient__disc" style={{ width: size, height: size }} />;
        return <TopographyThumb points={before} range={evolution?.range} size={size} />;
      case "lens":
        return drawn && <BlinkingLens lens={drawn} eye={eye} size={size} playing={playing} />;
      case "night":
        return (
          drawn && (
            <NightScene lens={drawn} eye={eye} correction={correction} width={size} playing={playing} />
          )
        );
      case "vision":
        return <LetterChart correction={correction} orthoK={orthoK} playing={playing} />;
      case "progress":
        return evolution && <Progress {...evolution} size={size} />;
    }
  }

  return (
    <Cover label="Mode patient" className="m-patient" onClose={onClose}>
      <DottedWaves color={WHITE_DOTS} intensity={0.16} animated />
      <CloseButton onClick={onClose} />
      <Pager pages={pages} picture={picture} onEnd={onClose} />
    </Cover>
  );
}

interface PagerProps {
  pages: StoryPage[];
  picture: (page: StoryPage, playing: boolean) => ReactNode;
  onEnd: () => void;
}

function Pager({ pages, picture, onEnd }: PagerProps) {
  const pager = useRef<HTMLDivElement>(null);
  const [current, setCurrent] = useState(0);
  // A page's picture is drawn once the page comes into view, so that opening costs no more than the first.
  const [seen, setSeen] = useState<ReadonlySet<number>>(() => new Set([0]));
  const last = current >= pages.length - 1;
  const goTo = (index: number) =>
    pager.current?.scrollTo({ left: index * pager.current.clientWidth, behavior: "smooth" });

  function follow({ scrollLeft, clientWidth }: HTMLElement) {
    const showing = [Math.floor(scrollLeft / clientWidth), Math.ceil(scrollLeft / clientWidth)];
    if (showing.some((page) => !seen.has(page))) setSeen(new Set([...seen, ...showing]));
    const index = Math.round(scrollLeft / clientWidth);
    if (index === current) return;
    feedback.tick();
    setCurrent(index);
  }

  return (
    <>
      <div
        ref={pager}
        className="m-patient__pager"
        // biome-ignore lint/a11y/noNoninteractiveTabindex: the arrow keys scroll it once it has the focus.
        tabIndex={0}
        onScroll={(event) => follow(event.currentTarget)}
      >
        {pages.map((page, index) => (
          <section key={page.key} inert={index !== current} aria-hidden={index !== current}>
            <div className="m-patient__picture">{seen.has(index) && picture(page, index === current)}</div>
            <div className="m-patient__words">
              <p className="m-overline">{page.kicker}</p>
              <h2>{page.title}</h2>
              <p>{page.text}</p>
            </div>
          </section>
        ))}
      </div>
      <footer>
        <div className="m-patient__dots">
          {pages.map(({ key }, index) => (
            <button
              key={key}
              type="button"
              aria-label={`Page ${index + 1}`}
              aria-current={index === current}
              onClick={() => goTo(index)}
            />
          ))}
        </div>
        <Button variant="primary" onClick={last ? onEnd : () => goTo(current + 1)}>
          {last ? "Terminer" : "Suivant"}
        </Button>
      </footer>
    </>
  );
}
