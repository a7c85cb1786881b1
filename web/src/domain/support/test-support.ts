import { bareVisit } from "@/domain/visits";
import type { Consultation, ConsultedFile } from "./consultation";

export const aConsultation = (id: string, fields: Partial<Consultation> = {}): Consultation => ({
  item: bareVisit(id, "Dossier 1"),
  rootId: "f1",
  dossier: "Dossier 1",
  kind: "dossier",
  wear: null,
  eyes: [],
  files: [],
  notes: [],
  ...fields,
});

export const aFile = (filePath: string, fields: Partial<ConsultedFile> = {}): ConsultedFile => ({
  id: filePath,
  filename: filePath,
  filePath,
  fileType: "image/jpeg",
  fileSize: 10,
  label: null,
  createdAt: "2025-03-12 13:05:00",
  followupId: null,
  side: "OD",
  kind: "photo",
  ...fields,
});
