import { useState } from "react";
import { get_attachment_preview, get_attachments } from "@/core/commands/attachments";
import { succeeded } from "@/core/invoke";
import { useLoad } from "@/core/useLoad";
import { simulation_spec } from "@/domain/fluorescein";
import { type AttachmentRecord, isImage } from "@/domain/photos";
import type { ReportImage } from "@/domain/report";
import type { Side } from "@/domain/side";
import { eyeOf } from "@/domain/visits";
import type { Option } from "@/ui/Field";
import type { ReportSubject } from "./subject";

const NONE = "none";
const SIMULATED = "sim";

const nameOf = ({ label, filename }: AttachmentRecord) => label || filename;

function useFluoPicture({ file, albums, topos }: ReportSubject, side: Side) {
  const album = albums[side];
  const attachments = useLoad(album, () => succeeded(get_attachments(album, side))).value?.attachments ?? [];
  const isOwn = ({ followupId }: AttachmentRecord) => (followupId ?? album) === file.fileId;
  const photos = attachments.filter(isImage).sort((a, b) => Number(isOwn(b)) - Number(isOwn(a)));

  const eye = eyeOf(file.eyes, side);
  const points = topos[side]?.points;
  const simulable =
    Boolean(points?.length || eye?.kFlat) &&
    simulation_spec(eye?.lens?.parameters, eye?.lens?.model) !== null;
  const options: Option<string>[] = [
    { value: NONE, label: "Aucune" },
    ...photos.map((photo) => ({ value: photo.id, label: `Photo : ${nameOf(photo)}` })),
    ...(simulable ? [{ value: SIMULATED, label: "Fluo simulée" }] : []),
  ];

  const [picked, choose] = useState<string | null>(null);
  const choice = picked ?? photos.find((photo) => isOwn(photo) && /fluo/i.test(nameOf(photo)))?.id ?? NONE;
  const photo = photos.find(({ id }) => id === choice);
  const path = photo?.filePath ?? null;
  const preview = useLoad(path, () => succeeded(get_attachment_preview(path ?? ""), "Photo illisible"));

  let image: ReportImage | null = choice === SIMULATED ? { kind: "sim", points } : null;
  if (photo && preview.value) image = { kind: "photo", src: preview.value.dataUrl, label: nameOf(photo) };
  return {
    options,
    choice,
    choose,
    image,
    hasPhotos: photos.length > 0,
    loading: preview.loading,
    error: preview.error,
  };
}

/** The fluorescein picture of each eye: one of its photos, a simulation, or none. */
export function useFluoPictures(subject: ReportSubject) {
  const OD = useFluoPicture(subject, "OD");
  const OG = useFluoPicture(subject, "OG");
  return { OD, OG, images: { OD: OD.image, OG: OG.image } };
}
