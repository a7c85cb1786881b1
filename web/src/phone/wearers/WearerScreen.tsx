import "./wearer.css";
import { ChevronRight, ExternalLink, FolderOpen, Sparkles } from "lucide-react";
import { memo, use, useEffect, useMemo, useState } from "react";
import { useLoad } from "@/core/useLoad";
import { bySide, SIDES } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { type EyeRecord, eyeOf, type FileView, type PlatformFile } from "@/domain/visits";
import { ageInYears, ageText, spokenName } from "@/domain/wearers/wearer";
import { CardSheet } from "../card/CardSheet";
import { WEARER_NOT_GIVEN, type WearerWithFiles } from "../data/data-source";
import { prepareWhileIdle } from "../kit/ahead";
import { Button } from "../kit/controls";
import { Empty, ErrorBanner, Initials, Loading, Section, WearerName } from "../kit/pieces";
import { Screen } from "../kit/Screen";
import { useViewport } from "../kit/useViewport";
import { OnScreen, usePhone } from "../navigation";
import { phoneShell } from "../shell";
import { feedback } from "../shell/feedback";
import { fileScreensSteps } from "./ahead";
import { LensCard, TopographyCard } from "./EyeCards";
import { fileName, relativeDate, shortDate } from "./texts";

const openPlatformSite = () =>
  phoneShell()
    ?.openPlatformSite()
    .catch(() => {});

export function WearerScreen({ id, title }: { id: string; title: string }) {
  const { source } = usePhone();
  // Asked as the screen is drawn, before its parts drawn from what was read last ask for what they show, so
  // that the source counts those asks as this opening's.
  // Its failure is shown once the load below takes it up; an ask of a drawing left unused is dropped.
  const asked = useMemo(() => {
    const read = source.getWearer(id);
    read.catch(() => {});
    return read;
  }, [source, id]);
  const { value, error, loading } = useLoad(id, () => asked);
  const kept = useLoad(id, () => source.keptWearer?.(id) ?? Promise.resolve(null)).value;
  // Shown at once while it is read again; a wearer the platform no longer gives is not drawn from a copy.
  const shown =
    error === WEARER_NOT_GIVEN ? undefined : (value ?? source.lastRead?.wearer(id) ?? kept ?? undefined);
  // As read, not as the list named them when their row was pressed: the platform may have renamed them since.
  const name = (shown && spokenName(shown.wearer)) || title;
  return (
    <Screen title={name} titleAfter={shown && 80}>
      <ErrorBanner text={error} />
      {loading && !shown && <Loading />}
      {shown && <WearerPage {...shown} title={name} />}
    </Screen>
  );
}

type PageProps = WearerWithFiles & { title: string };

/** Drawn again only when the wearer read again differs from the one shown, which is then another object. */
const WearerPage = memo(function WearerPage({ wearer, files, title }: PageProps) {
  const [selectedId, setSelectedId] = useState(files.at(-1)?.id);
  const [cardOpen, setCardOpen] = useState(false);
  // A read that brings a new file selects the latest again, unless the card is open over the page: it stays
  // open, on the file the fitter was looking at.
  const [count, setCount] = useState(files.length);
  if (count !== files.length) {
    setCount(files.length);
    if (!cardOpen) setSelectedId(files.at(-1)?.id);
  }
  const found = files.findIndex(({ id }) => id === selectedId);
  const selected = found < 0 ? files.length - 1 : found;
  const select = (index: number) => setSelectedId(files[index]?.id);
  const last = files.at(-1);
  return (
    <>
      <button
        type="button"
        className="m-hero"
        title="Ouvrir la fiche porteur"
        onClick={() => setCardOpen(true)}
      >
        <Initials wearer={wearer} size={68} />
        <span>
          <span className="m-hero__name">
            <WearerName wearer={wearer} />
          </span>
          <span className="m-soft">
            {joinPresent([
              ageText(wearer.birthDate),
              countLabel(files.length, "dossier"),
              relativeDate(last?.lastUpdate ?? last?.createdAt),
            ])}
          </span>
          <span className="m-hero__link">Fiche porteur · coordonnées, historique, produits</span>
        </span>
        <ChevronRight />
      </button>
      {last ? (
        <>
          <Timeline files={files} selected={selected} onSelect={select} />
          <FileContent wearer={wearer} files={files} title={title} index={selected} />
        </>
      ) : (
        <Empty
          icon={<FolderOpen size={36} />}
          title="Aucun dossier"
          hint="Ce porteur n'a pas encore de dossier Orvane."
        />
      )}
      {cardOpen && (
        <CardSheet wearer={wearer} files={files} onSelectFile={select} onClosed={() => setCardOpen(false)} />
      )}
    </>
  );
});

interface TimelineProps {
  files: PlatformFile[];
  selected: number;
  onSelect: (index: number) => void;
}

function Timeline({ files, selected, onSelect }: TimelineProps) {
  function choose(index: number) {
    feedback.tick();
    onSelect(index);
  }
  return (
    <div className="m-timeline">
      <fieldset aria-label="Dossiers">
        {files.map(({ id, createdAt }, index) => (
          <button key={id} type="button" aria-pressed={index === selected} onClick={() => choose(index)}>
            {fileName(index)}
            <small>{shortDate(createdAt)}</small>
          </button>
        ))}
      </fieldset>
    </div>
  );
}

function FileContent({ wearer, files, title, index }: PageProps & { index: number }) {
  const { source } = usePhone();
  const fileId = files[index].id;
  const { value, error } = useLoad(fileId, () => source.getFile(fileId));
  // A copy is drawn only while the file is read again. A file that cannot be read now has no cached copy the
  // core would show, or was refused by the platform: what was read of it before is not shown in its place.
  const file = error ? undefined : (value ?? source.lastRead?.file(fileId));
  if (!file) return error ? <ErrorBanner text={error} /> : <Loading />;
  return <FileSections wearer={wearer} files={files} title={title} index={index} file={file} />;
}

/** Drawn again only when the file read again differs from the one shown, which is then another object. */
const FileSections = memo(function FileSections({
  wearer,
  files,
  title,
  index,
  file,
}: PageProps & { index: number; file: FileView }) {
  const { source, push, openPatient } = usePhone();
  const fileIds = files.map(({ id }) => id);
  const fileId = fileIds[index];
  const eyes = bySide((side): EyeRecord => eyeOf(file.eyes, side) ?? { side });
  const fileDates = files.map(({ createdAt }) => createdAt);

  const presented = eyes.OD.lens?.model ? "OD" : "OG";
  const presentedFiles = fileIds.slice(0, index + 1);

  function present() {
    const { firstName, birthDate } = wearer;
    feedback.impact();
    openPatient({
      firstName,
      age: ageInYears(birthDate),
      side: presented,
      eye: eyes[presented],
      fileIds: presentedFiles,
    });
  }

  return (
    <>
      <ScreensPrepared key={fileId} fileIds={presentedFiles} eyes={eyes} presented={presented} />
      <Section title="Lentilles">
        <div className="m-pair">
          {SIDES.map((side) => (
            <LensCard
              key={side}
              eye={eyes[side]}
              onOpen={() =>
                push({
                  name: "fluo",
                  ctx: {
                    side,
                    eye: eyes[side],
                    fileId,
                    wearer: { id: wearer.id, name: title, madeUp: source.kind === "demo" },
                    title,
                    model: eyes[side].lens?.model,
                  },
                })
              }
            />
          ))}
        </div>
      </Section>
      <button type="button" className="m-card m-patient-button" onClick={present}>
        <Sparkles size={26} />
        <span>
          <b>Mode patient</b>
          <small>Expliquer l'adaptation à {wearer.firstName}, en images</small>
        </span>
        <ChevronRight />
      </button>
      <Section title="Topographies">
        <div className="m-pair">
          {SIDES.map((side) => (
            <TopographyCard
              key={side}
              fileId={fileId}
              eye={eyes[side]}
              comparable={files.length > 1}
              onOpen={() => push({ name: "topo", title, fileIds, fileDates, fileIndex: index, side })}
            />
          ))}
        </div>
      </Section>
      {source.kind === "orvane" && (
        <Button onClick={openPlatformSite}>
          <ExternalLink />
          Ouvrir dans Orvane
        </Button>
      )}
    </>
  );
});

/**
 * While the file's page is shown and left alone, the screens that open from it are made ready. A component of
 * its own, so that the page is not drawn again when it is covered or uncovered; one for each file.
 */
function ScreensPrepared(shown: Parameters<typeof fileScreensSteps>[1]) {
  const { source } = usePhone();
  const onScreen = use(OnScreen);
  const { width } = useViewport();
  const [first] = useState(shown);
  useEffect(() => {
    if (onScreen) return prepareWhileIdle(fileScreensSteps(source, first, width));
  }, [source, first, onScreen, width]);
  return null;
}
