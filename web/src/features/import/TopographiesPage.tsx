import { useCallback, useState } from "react";
import { examsOf, type Patient } from "@/domain/topography";
import { useImportState } from "./import-state";
import { PatientList } from "./PatientList";
import { type ImportPicks, PatientPage } from "./PatientPage";

/** The exams of the watched folders, by patient. */
export function TopographiesPage({ importPicks }: { importPicks?: ImportPicks }) {
  const { patients } = useImportState();
  const [query, setQuery] = useState("");
  // A patient is followed through an exam: its key changes when a preview brings its name.
  const [openExamId, setOpenExamId] = useState<string | null>(null);
  const openPatient = useCallback((patient: Patient) => setOpenExamId(examsOf(patient)[0].group.id), []);
  const open = patients.find((patient) => examsOf(patient).some(({ group }) => group.id === openExamId));

  return open ? (
    <PatientPage
      key={open.key}
      patient={open}
      importPicks={importPicks}
      onClose={() => setOpenExamId(null)}
    />
  ) : (
    <PatientList query={query} onQuery={setQuery} onOpen={openPatient} />
  );
}
