import { Printer } from "lucide-react";
import type { ReactNode } from "react";
import { errorText } from "@/core/invoke";
import { letterName, longDate, REPORT_KINDS } from "@/domain/report";
import { joinPresent } from "@/domain/text";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { FieldProblems, useFieldProblems } from "@/ui/field-problems";
import { PrintOnly, printPage } from "@/ui/PrintOnly";
import { useElementWidth } from "@/ui/resize";
import { useNotify } from "@/ui/Toasts";
import styles from "./ReportDialog.module.css";
import { ReportDocument } from "./ReportDocument";
import { ReportForm } from "./ReportForm";
import type { ReportSubject } from "./subject";
import { useReport } from "./useReport";

/** The letter to the prescriber: its form, beside the sheet as it will be printed. */
export function ReportDialog({ onClose, ...subject }: ReportSubject & { onClose(): void }) {
  const notify = useNotify();
  const report = useReport(subject);
  const fileDay = longDate(subject.fileDate);
  const { problems, report: tell } = useFieldProblems();
  function print() {
    report.rememberRecipient();
    try {
      printPage((reason) => notify("error", "Impression impossible", reason));
    } catch (error) {
      notify("error", "Impression impossible", errorText(error));
    }
  }

  return (
    <Dialog
      title={REPORT_KINDS[subject.kind].title}
      subtitle={joinPresent([letterName(subject.wearer), fileDay && `dossier du ${fileDay}`])}
      size="full"
      layer="report"
      closeOnBackdrop={false}
      onClose={onClose}
      className={styles.dialog}
      bodyClassName={styles.body}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Fermer
          </Button>
          <Button
            variant="primary"
            icon={Printer}
            busy={report.pictures.OD.loading || report.pictures.OG.loading}
            disabled={problems.length > 0}
            title={problems[0]}
            onClick={print}
          >
            Imprimer ou PDF
          </Button>
        </>
      }
    >
      <FieldProblems report={tell}>
        <ReportForm report={report} />
      </FieldProblems>
      <SheetPreview>
        <ReportDocument data={report.data} />
      </SheetPreview>
      <PrintOnly>
        <ReportDocument data={report.data} />
      </PrintOnly>
    </Dialog>
  );
}

/** In CSS pixels. */
const A4_WIDTH = 793.7;
const PREVIEW_MARGINS = 48;

/** An A4 sheet, reduced to the room it is given. */
function SheetPreview({ children }: { children: ReactNode }) {
  const [desk, width] = useElementWidth<HTMLElement>();
  const zoom = width ? Math.min(1, (width - PREVIEW_MARGINS) / A4_WIDTH) : 1;
  return (
    // biome-ignore lint/a11y/noNoninteractiveTabindex: the keyboard must be able to scroll it
    <section ref={desk} className={styles.desk} aria-label="Aperçu" tabIndex={0}>
      <div className={styles.sheet} style={{ zoom }}>
        {children}
      </div>
    </section>
  );
}
