import { useMemo, useState } from "react";
import type { ClientAccount } from "@/core/commands/auth";
import { readStoredJson, writeStored } from "@/core/storage";
import { dayOf } from "@/domain/dates";
import {
  controlHasContent,
  defaultComments,
  initialAcuities,
  type LetterheadChoice,
  type ReportData,
  storedLetterhead,
} from "@/domain/report";
import { SIDES } from "@/domain/side";
import { authorName, useAuth } from "@/features/account";
import type { ReportSubject } from "./subject";
import { useFluoPictures } from "./useFluoPictures";
import { useRecipient } from "./useRecipient";

const LETTERHEAD_KEY = "adaptationReport.letterhead";

function useLetterhead(accounts: readonly ClientAccount[]) {
  const [choice, setChoice] = useState(() => storedLetterhead(readStoredJson(LETTERHEAD_KEY), accounts));
  function change(next: LetterheadChoice) {
    writeStored(LETTERHEAD_KEY, JSON.stringify({ ...next.letterhead, account: next.account }));
    setChoice(next);
  }
  return [choice, change] as const;
}

/** The report as the fitter's choices make it, and what changes them. */
export function useReport(subject: ReportSubject) {
  const { kind, wearer, file, motif, fileDate, topos, control } = subject;
  const { authStatus } = useAuth();
  const accounts = authStatus.accounts ?? [];
  const [{ letterhead, account }, setLetterhead] = useLetterhead(accounts);
  const { card, recipient, setRecipient, rememberRecipient } = useRecipient(wearer.id, subject.prescriberId);
  const pictures = useFluoPictures(subject);
  const [choices, setChoices] = useState(() => ({
    acuity: initialAcuities(file.eyes),
    exam: true,
    withTopos: true,
    withControl: true,
    /** Null until the fitter edits them. */
    comments: null as string | null,
    signature: authorName(authStatus),
    date: dayOf(new Date()),
  }));

  const hasTopos = SIDES.some((side) => topos[side]?.points.length);
  const hasControl = SIDES.some((side) => controlHasContent(control[side]));
  const usualComments = useMemo(() => defaultComments(card), [card]);
  const { withTopos, withControl, comments, ...written } = choices;
  const data: ReportData = {
    ...{ kind, wearer, motif, fileDate, letterhead, recipient },
    ...written,
    eyes: file.eyes,
    control: hasControl && withControl ? control : null,
    topos: hasTopos && withTopos ? topos : null,
    images: pictures.images,
    comments: comments ?? usualComments,
  };

  return {
    data,
    accounts,
    /** The account whose letterhead it is. */
    account,
    hasTopos,
    hasControl,
    pictures,
    setLetterhead,
    setRecipient,
    rememberRecipient,
    choose: (changes: Partial<typeof choices>) => setChoices((former) => ({ ...former, ...changes })),
  };
}

export type Report = ReturnType<typeof useReport>;
