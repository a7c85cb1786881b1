import {
  createContext,
  type ReactNode,
  useCallback,
  useContext,
  useEffect,
  useId,
  useMemo,
  useState,
} from "react";

type Report = (field: string, problem: string | null) => void;

const ProblemsContext = createContext<Report | null>(null);

/**
 * What the fields of a form refuse, in the order they first refused it. A dialog wraps its form in
 * `<FieldProblems report={...}>` and keeps its main action disabled while the list is not empty.
 */
export function useFieldProblems(): { problems: string[]; report: Report } {
  const [problems, setProblems] = useState<ReadonlyMap<string, string>>(new Map());
  const report = useCallback<Report>((field, problem) => {
    setProblems((former) => {
      if ((former.get(field) ?? null) === problem) return former;
      const next = new Map(former);
      if (problem === null) next.delete(field);
      else next.set(field, problem);
      return next;
    });
  }, []);
  return { problems: [...problems.values()], report };
}

/** A form within a form tells the outer one too. */
export function FieldProblems({ report, children }: { report: Report; children: ReactNode }) {
  const outer = useContext(ProblemsContext);
  const both = useMemo<Report>(() => {
    if (!outer) return report;
    return (field, problem) => {
      report(field, problem);
      outer(field, problem);
    };
  }, [outer, report]);
  return <ProblemsContext.Provider value={both}>{children}</ProblemsContext.Provider>;
}

/** Tells the enclosing form, if any, what this field refuses; null when it refuses nothing. */
export function useReportProblem(problem: string | null): void {
  const report = useContext(ProblemsContext);
  const field = useId();
  useEffect(() => {
    report?.(field, problem);
  }, [report, field, problem]);
  useEffect(() => () => report?.(field, null), [report, field]);
}
