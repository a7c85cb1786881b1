import type { WearerNote } from "@/domain/visits";

/** A platform note of the file f1, written by the fitter signed in. */
export const NOTE: WearerNote = {
  id: 1,
  content: "Revoir en mars",
  author: "Anne",
  authorHref: null,
  createdAt: "2026-02-03T10:00:00Z",
  fromTavrelis: false,
  local: false,
  public: true,
  pending: false,
  mine: true,
  fileId: "f1",
  origin: "Dossier 1",
};
