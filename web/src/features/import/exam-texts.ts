import { formatDate } from "@/domain/dates";
import { countLabel, joinPresent } from "@/domain/text";
import { type Exam, type ExamSession, examsOf, firstFileOf, type Patient } from "@/domain/topography";

export const examMoment = ({ date }: Exam): string => formatDate(date, "dd/MM/yyyy 'à' HH:mm");

export const examOrigin = (exam: Exam): string =>
  joinPresent([exam.group.topographer_name, examMoment(exam)]);

export const sessionTitle = ({ day }: ExamSession): string =>
  day ? `Séance du ${formatDate(day, "d MMMM yyyy")}` : "Date inconnue";

export const birthText = ({ birthDate, namesakeBirthDates }: Patient): string => {
  if (birthDate) return `Né(e) le ${formatDate(birthDate)}`;
  return namesakeBirthDates.length > 0 ? "Date de naissance inconnue" : "";
};

export const examCount = (patient: Patient): string => countLabel(examsOf(patient).length, "examen");

export const firstFileName = ({ group }: Exam): string => firstFileOf(group);
