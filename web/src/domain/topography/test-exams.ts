import type { ScannedGroup, TopographyPreview } from "./exams";

/** A complete right-eye exam for tests. `name` is "LAST First", or empty for an export that names nobody. */
export function scannedGroup(
  id: string,
  name = "",
  more: Partial<ScannedGroup> & { born?: string } = {},
): ScannedGroup {
  const { born, ...members } = more;
  const [last_name, first_name = ""] = name.split(" ");
  return {
    id,
    topographer: "medmont",
    topographer_name: "Medmont",
    icon: "",
    files: [`/exports/${id}.tgl`],
    file_count: 1,
    is_complete: true,
    eye: "od",
    patient_info: name ? { last_name, first_name, eye: "", full_name: name, birth_date: born } : null,
    local_only: false,
    ...members,
  };
}

export const previewOf = (members: Partial<TopographyPreview> = {}): TopographyPreview => ({
  points: [],
  pointCount: 0,
  ringNumber: 0,
  meridianNumber: 0,
  kFlat: 7.9,
  kSteep: 7.7,
  kAxis: 5,
  eccentricity: null,
  steepEccentricity: null,
  hvid: null,
  pupilDiameter: null,
  patientName: null,
  captureDate: "2025-03-07T10:00:00",
  fileDate: "2025-06-01T08:00:00",
  eye: null,
  warnings: [],
  ...members,
});
