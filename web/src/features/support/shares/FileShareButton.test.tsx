import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it, vi } from "vitest";
import type { Share } from "@/domain/support";
import { FileShareButton } from "./FileShareButton";

const session = vi.hoisted(() => ({
  selectedFile: { fileId: "f1" } as { fileId: string } | null,
  dossierOfFile: (id: string) => id.split("-")[0],
}));
const shareOf = (id: string, fileId: string, reference: string): Share => ({
  id,
  reference,
  status: "answered",
  origin: { fileId, firstName: "Anne", lastName: "Martin", includeName: false } as Share["origin"],
});
const shares = [shareOf("s1", "f1", "P-0001"), shareOf("s2", "f2", "P-0002")];

vi.mock("@/core/navigation", () => ({ useNavigation: () => ({ navigate: () => {} }) }));
vi.mock("@/features/account", () => ({ useAuth: () => ({ authStatus: { authenticated: true } }) }));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("./useShares", () => ({
  useShares: () => ({
    items: shares,
    open: async (id: string) => ({ ...shares.find((share) => share.id === id), messages: [] }),
  }),
}));

const showFile = (fileId: string, rerender: () => void) =>
  act(() => {
    session.selectedFile = { fileId };
    rerender();
  });

it("closes a file's exchange with the support once another file is shown, and leaves it closed on return", async () => {
  const { rerender } = render(<FileShareButton />);
  const again = () => rerender(<FileShareButton />);
  await userEvent.click(screen.getByRole("button", { name: /Assistance/ }));
  expect(await screen.findByRole("dialog")).toHaveTextContent("P-0001");

  // A follow-up of the same file shares its exchange.
  showFile("f1-1", again);
  expect(screen.getByRole("dialog")).toHaveTextContent("P-0001");

  showFile("f2", again);
  expect(screen.queryByRole("dialog")).toBeNull();
  showFile("f1", again);
  expect(screen.queryByRole("dialog")).toBeNull();
});
