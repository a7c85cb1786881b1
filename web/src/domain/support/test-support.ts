import type { Consultation, ConsultedFile } from "./consultation";

export const aConsultation = (id: string, fields: Partial<Consultation> = {}): Consultation => ({
  item: {
    id,
    label: "Dossier 1",
    createdAt: "",
    local: false,
    kind: null,
    followUps: 0,
    followUpOf: null,
    motif: null,
  },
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
