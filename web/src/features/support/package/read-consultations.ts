import { get_attachments } from "@/core/commands/attachments";
import { get_local_file } from "@/core/commands/local-files";
import { get_file_notes } from "@/core/commands/notes";
import { get_topography_points } from "@/core/commands/topographies";
import { type Outcome, succeeded } from "@/core/invoke";
import type { Day } from "@/domain/dates";
import { isOrthoKLens } from "@/domain/follow-up";
import type { LensOrder } from "@/domain/orders";
import { readVevuderRecord } from "@/domain/scleral";
import { SIDES, type Side } from "@/domain/side";
import {
  attachmentKind,
  type Consultation,
  type ConsultedEye,
  type ConsultedFile,
  controlledLens,
  orderConsultation,
} from "@/domain/support";
import {
  type EyeRecord,
  type FileEyes,
  type FittingDates,
  familyOf,
  isVevuderKind,
  type LocalDocument,
  oldestFirst,
  type Visit,
  type VisitFamily,
  wearText,
} from "@/domain/visits";

/** Null for a file that cannot be read. */
type LoadEyes = (fileId: string) => Promise<FileEyes | null>;

type Findings = Pick<Consultation, "kind" | "eyes" | "files">;

const orNothing = <T>(call: Promise<Outcome<T>>) => succeeded(call).catch(() => undefined);

function oncePerEye<T>(read: (fileId: string, side: Side) => Promise<T>): typeof read {
  const known = new Map<string, Promise<T>>();
  return (fileId, side) => {
    const answer = known.get(`${side} ${fileId}`) ?? read(fileId, side);
    known.set(`${side} ${fileId}`, answer);
    return answer;
  };
}

/** One reading of one family. What it cannot read of a consultation counts as absent. */
class FamilyReader {
  constructor(
    private readonly family: VisitFamily,
    private readonly rootEyes: FileEyes,
    private readonly loadEyes: LoadEyes,
  ) {}

  private readonly topography = oncePerEye(async (fileId, side) => {
    const topography = (await orNothing(get_topography_points(fileId, side)))?.topography;
    return topography?.points?.length ? topography : undefined;
  });

  private readonly album = oncePerEye(async (fileId, side): Promise<ConsultedFile[]> => {
    const attachments = (await orNothing(get_attachments(fileId, side)))?.attachments ?? [];
    return attachments.map((file) => ({ ...file, side, kind: attachmentKind(file) })).sort(oldestFirst);
  });

  private async albums(albumOf: (side: Side) => string): Promise<ConsultedFile[]> {
    return (await Promise.all(SIDES.map((side) => this.album(albumOf(side), side)))).flat();
  }

  /**
   * What a file's album holds of its own: a control made on the file keeps its photos there, and they are
   * that control's.
   */
  private ownFiles(files: ConsultedFile[]): ConsultedFile[] {
    const { children } = this.family;
    return files.filter(({ followupId }) => !children.some(({ id }) => id === followupId));
  }

  private withTopographies(
    { eyes, topoOf }: FileEyes,
    wanted: (side: Side) => boolean,
  ): Promise<ConsultedEye[]> {
    return Promise.all(
      eyes.map(async (eye) => {
        const { side, hasTopography } = eye;
        return {
          side,
          eye,
          topo: hasTopography && wanted(side) ? await this.topography(topoOf(side), side) : undefined,
        };
      }),
    );
  }

  async root(): Promise<Findings> {
    const { root } = this.family;
    const eyes = await this.withTopographies(this.rootEyes, () => true);
    return {
      kind: root.kind === "vevuder-control" ? "control" : "dossier",
      eyes: isVevuderKind(root.kind) ? await withVevuder(root.id, eyes) : eyes,
      files: this.ownFiles(await this.albums(() => root.id)),
    };
  }

  async followUp({ id }: Visit): Promise<Findings | undefined> {
    const file = await this.loadEyes(id);
    if (!file) return undefined;
    const eyes = await this.withTopographies(
      file,
      (side) => file.topoOf(side) !== this.rootEyes.topoOf(side),
    );
    return { kind: "followup", eyes, files: this.ownFiles(await this.albums(() => id)) };
  }

  async localVisit({ id, kind }: Visit): Promise<Findings | undefined> {
    const data = (await orNothing(get_local_file(id)))?.file.data;
    if (!data) return undefined;
    const files = await this.albums(
      (side) => data.dossiers?.[side] ?? topoSource(data, side) ?? this.family.root.id,
    );
    return {
      kind: kind === "optimisation" || kind === "renewal" ? kind : "control",
      eyes: await Promise.all(data.eyes.map((eye) => this.controlledEye(id, data, eye))),
      files: files.filter(({ followupId }) => followupId === id),
    };
  }

  private async controlledEye(id: string, data: LocalDocument, eye: EyeRecord): Promise<ConsultedEye> {
    const { side } = eye;
    const written = {
      side,
      eye,
      control: data.control?.[side],
      optimisation: data.optimisation?.[side],
      correction: data.lensCorrections?.[side],
      topoMeta: data.controlTopos?.[side],
    };
    const orthoK = isOrthoKLens(controlledLens(written));
    const source = topoSource(data, side);
    const topo = orthoK || written.topoMeta ? await this.topography(id, side) : undefined;
    const initial = topo && orthoK && source ? await this.topography(source, side) : undefined;
    return { ...written, topo, initial };
  }
}

const topoSource = (data: LocalDocument, side: Side) => data.topoSources?.[side] ?? data.sourceFileId;

async function withVevuder(id: string, eyes: ConsultedEye[]): Promise<ConsultedEye[]> {
  const stored = await orNothing(get_local_file(id));
  if (!stored) return eyes;
  const record = readVevuderRecord(stored.file.data.vevuder);
  return SIDES.map((side) => ({
    ...eyes.find((eye) => eye.side === side),
    side,
    vevuder: record.eyes[side],
  }));
}

/** A file and those of its follow-ups that can be read. Rejects when the file itself cannot. */
export async function read_family(
  family: VisitFamily,
  loadEyes: LoadEyes,
  fittingDate?: Day,
): Promise<Consultation[]> {
  const { root, children } = family;
  const rootEyes = await loadEyes(root.id);
  if (!rootEyes) throw "Le dossier n'a pas pu être lu.";
  const reader = new FamilyReader(family, rootEyes, loadEyes);

  async function consult(item: Visit, reading: Promise<Findings | undefined>): Promise<Consultation[]> {
    const findings = await reading;
    if (!findings) return [];
    const notes = (await orNothing(get_file_notes(item.id)))?.notes ?? [];
    const wear = item === root ? null : wearText(fittingDate, item.createdAt);
    return [{ item, rootId: root.id, dossier: root.label, wear, notes, ...findings }];
  }

  const consultations = await Promise.all([
    consult(root, reader.root()),
    ...children.map((child) =>
      consult(child, child.local ? reader.localVisit(child) : reader.followUp(child)),
    ),
  ]);
  return consultations.flat();
}

/** Every family and every order, oldest first, and the labels of the families that cannot be read. */
export async function read_history(
  families: readonly VisitFamily[],
  loadEyes: LoadEyes,
  fittingDates: FittingDates,
  orders: readonly LensOrder[],
  progress: (rootLabel: string) => void,
) {
  const consultations: Consultation[] = [];
  const unreadable: string[] = [];
  for (const family of families) {
    progress(family.root.label);
    try {
      consultations.push(...(await read_family(family, loadEyes, fittingDates[family.root.id])));
    } catch {
      unreadable.push(family.root.label);
    }
  }
  consultations.push(
    ...orders.map((order) => orderConsultation(order, familyOf(families, order.fileId)?.root)),
  );
  return { consultations: consultations.sort((a, b) => oldestFirst(a.item, b.item)), unreadable };
}
