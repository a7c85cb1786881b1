import { Send } from "lucide-react";
import { type KeyboardEvent, type ReactNode, useRef, useState } from "react";
import { momentText } from "@/domain/support";
import { lengthProblem } from "@/domain/text";
import { useAuth } from "@/features/account";
import { Button } from "@/ui/Button";
import { Field, TextArea } from "@/ui/Field";
import styles from "./Thread.module.css";

/**
 * The message being written, of `limit` characters at most. `send` says whether it was accepted; until it
 * is, a retry keeps its client id.
 */
export function useComposer(send: (text: string, clientId: string) => Promise<boolean>, limit: number) {
  const online = useAuth().authStatus.authenticated;
  const [text, setText] = useState("");
  const [sending, setSending] = useState(false);
  const clientId = useRef(crypto.randomUUID());
  const tooLong = lengthProblem(text.trim(), limit);
  const ready = online && !sending && text.trim() !== "" && tooLong === null;

  async function submit() {
    if (!ready) return;
    setSending(true);
    if (await send(text.trim(), clientId.current)) {
      clientId.current = crypto.randomUUID();
      setText("");
    }
    setSending(false);
  }
  return { online, text, setText, sending, tooLong, ready, submit };
}

type Composer = ReturnType<typeof useComposer>;

interface MessageFieldProps {
  composer: Composer;
  label: string;
  placeholder: string;
}

export function MessageField({ composer, label, ...area }: MessageFieldProps) {
  function sendOnShortcut(event: KeyboardEvent) {
    if (event.key !== "Enter" || !(event.ctrlKey || event.metaKey)) return;
    event.preventDefault();
    void composer.submit();
  }
  return (
    <Field label={label} error={composer.tooLong}>
      <TextArea
        {...area}
        aria-invalid={composer.tooLong !== null || undefined}
        value={composer.text}
        readOnly={composer.sending}
        onChange={composer.setText}
        onKeyDown={sendOnShortcut}
      />
    </Field>
  );
}

export function SendMessageButton({
  composer: { online, text, sending, tooLong, ready, submit },
}: {
  composer: Composer;
}) {
  return (
    <Button
      variant="primary"
      icon={Send}
      busy={sending}
      disabled={!ready}
      title={
        !online
          ? "Connectez-vous à Orvane pour répondre"
          : !text.trim()
            ? "Écrivez d'abord votre message"
            : tooLong
              ? `Message trop long (${tooLong})`
              : "Envoyer le message (⌘/Ctrl + Entrée)"
      }
      onClick={submit}
    >
      {sending ? "Envoi…" : "Envoyer le message"}
    </Button>
  );
}

const scrollToEnd = (end: HTMLElement | null) => {
  const body = end?.parentElement;
  if (body) body.scrollTop = body.scrollHeight;
};

/** Directly in the body of a dialog, which scrolls to its end at each new message. */
export function Messages({ children }: { children: ReactNode[] }) {
  return (
    <ol key={children.length} ref={scrollToEnd} className={styles.messages} aria-label="Messages">
      {children}
    </ol>
  );
}

interface MessageProps {
  fromTeam: boolean;
  author: string;
  at: string;
  text: string;
  children?: ReactNode;
}

export function Message({ fromTeam, author, at, text, children }: MessageProps) {
  return (
    <li className={styles.message} data-team={fromTeam || undefined}>
      <p className={styles.author}>
        <b>{author}</b> · {momentText(at)}
      </p>
      <p className={styles.text}>{text}</p>
      {children}
    </li>
  );
}
