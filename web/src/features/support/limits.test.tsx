import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { readControlEntry } from "@/domain/follow-up";
import { mask_names, newTicketDraft, type TicketDraft, USUAL_CONTENT } from "@/domain/support";
import { aConsultation, aFile } from "@/domain/support/test-support";
import type { CachedNote } from "@/domain/visits";
import { MessageField, SendMessageButton, useComposer } from "./lists/Thread";
import { ContentChoice } from "./share-window/choices";
import { NewTicketDialog } from "./tickets/NewTicketDialog";

vi.mock("@/features/account", () => ({ useAuth: () => ({ authStatus: { authenticated: true } }) }));

// French groups thousands with a narrow no-break space.
const thousands = (text: string) => text.replace(/(\d) (\d{3})/g, "$1\u202f$2");

function Reply({ limit }: { limit: number }) {
  const composer = useComposer(async () => true, limit);
  return (
    <>
      <MessageField composer={composer} label="Ajouter un message" placeholder="" />
      <SendMessageButton composer={composer} />
    </>
  );
}

// A character is what the fitter sees: an emoji counts one, though the browser stores it in two units.
test.each([
  ["é".repeat(2000), null],
  ["😀".repeat(2000), null],
  [`  ${"a".repeat(2000)}\n`, null],
  ["é".repeat(2001), "2 001 caractères : 2 000 au plus"],
])("a reply pasted whole is sent or refused with its count (%#)", async (pasted, refused) => {
  render(<Reply limit={2000} />);
  await userEvent.click(screen.getByLabelText("Ajouter un message"));
  await userEvent.paste(pasted);
  expect(screen.getByLabelText("Ajouter un message")).toHaveValue(pasted);
  const send = screen.getByRole("button", { name: "Envoyer le message" });
  if (refused === null) {
    expect(send).toBeEnabled();
    expect(screen.queryByRole("alert")).toBeNull();
  } else {
    expect(screen.getByRole("alert").textContent).toBe(thousands(refused));
    expect(send).toMatchObject({ disabled: true, title: `Message trop long (${thousands(refused)})` });
  }
});

test.each([
  ["Titre *", "😀".repeat(120), null],
  ["Titre *", "é".repeat(121), "Titre trop long (121 caractères : 120 au plus)"],
  ["Description *", "é".repeat(5001), "Description trop longue (5 001 caractères : 5 000 au plus)"],
])(
  "a ticket's %s pasted whole is kept, and held back beyond its length (%#)",
  async (field, pasted, refused) => {
    installFakeCore({ get_ticket_context: () => ({ appVersion: "0.3.4", os: "Linux x86_64" }) });
    function Harness() {
      const [draft, setDraft] = useState<TicketDraft>(newTicketDraft());
      return (
        <NewTicketDialog
          draft={draft}
          onChange={(change) => setDraft({ ...draft, ...change(draft) })}
          onSend={async () => {}}
          onClose={() => {}}
          onDiscard={() => {}}
        />
      );
    }
    render(<Harness />);
    await userEvent.click(screen.getByLabelText(field));
    await userEvent.paste(pasted);
    expect(screen.getByLabelText(field)).toHaveValue(pasted);
    const send = screen.getByRole("button", { name: "Envoyer" });
    if (refused === null) expect(send).toBeEnabled();
    else {
      expect(send).toMatchObject({ disabled: true, title: thousands(refused) });
      expect(screen.getByRole("alert").textContent).toBe(thousands(refused).replace(/^.* \((.*)\)$/, "$1"));
    }
  },
);

test("the share window says which texts do not go whole, as long as they are sent", async () => {
  const note = (content: string) => ({ content, createdAt: null }) as CachedNote;
  const selected = [
    aConsultation("f1", {
      notes: [note("é".repeat(4001)), note(`${"a".repeat(3995)} Marie`)],
      files: [aFile("p1", { label: "é".repeat(121) }), aFile("p2", { label: "é".repeat(121) })],
      eyes: [{ side: "OD", control: readControlEntry({ slitLamp: { comment: "é".repeat(401) } }) }],
    }),
    aConsultation("f2", { notes: Array(101).fill(note("Revoir")) }),
  ];
  function Harness() {
    const [content, setContent] = useState({ ...USUAL_CONTENT, notes: true });
    const mask = mask_names("Marie", "Dupont");
    return <ContentChoice selected={selected} content={content} mask={mask} onChange={setContent} />;
  }
  render(<Harness />);
  expect(screen.getByText(/^Une note de plus de 4.000 caractères part coupée à 4.000 :/)).toBeVisible();
  expect(
    screen.getByText(
      /^100 notes au plus partent par consultation : 1 note, les plus anciennes, ne part pas\.$/,
    ),
  ).toBeVisible();
  expect(
    screen.getByText("2 commentaires de pièces jointes de plus de 120 caractères partent coupés à 120."),
  ).toBeVisible();
  expect(screen.getByText("Un texte des fiches de plus de 400 caractères part coupé à 400.")).toBeVisible();
  await userEvent.click(screen.getByRole("checkbox", { name: /^Notes/ }));
  await userEvent.click(screen.getByRole("checkbox", { name: /^Photos/ }));
  expect(screen.queryAllByText(/coupé|ne part pas/).map((line) => line.textContent)).toEqual([
    "Un texte des fiches de plus de 400 caractères part coupé à 400.",
  ]);
});
