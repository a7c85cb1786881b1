import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { ToastCentre } from "@/ui/Toasts";
import { ReportDialog } from "./ReportDialog";

vi.mock("@/features/account", () => ({
  authorName: () => "Léa Bernard",
  useAuth: () => ({ authStatus: { accounts: [] } }),
}));

const subject = {
  kind: "adaptation" as const,
  wearer: { id: "w1", lastName: "Martin", firstName: "Anne", birthDate: null },
  file: { fileId: "f1", eyes: [], notes: [] },
  albums: { OD: "f1", OG: "f1" },
  topos: {},
  control: {},
};

// The shell writes the PDF once the page has asked for it: the fitter may have closed the letter by then.
test("a PDF that cannot be written is told so, also once the letter is closed", async () => {
  const core = installFakeCore({
    get_wearer_local_info: () => ({ success: true, info: {} }),
    get_attachments: () => ({ success: true, attachments: [] }),
  });
  const print = vi.spyOn(window, "print").mockImplementation(() => {});
  const letter = <ReportDialog {...subject} onClose={() => {}} />;
  const { rerender } = render(<ToastCentre>{letter}</ToastCentre>);
  await userEvent.click(screen.getByRole("button", { name: "Imprimer ou PDF" }));
  expect(print).toHaveBeenCalledOnce();
  rerender(<ToastCentre>{null}</ToastCentre>);
  act(() => core.emit("print-failed", { reason: "Le PDF n'a pas pu être enregistré : C:/lettre.pdf" }));
  expect(await screen.findByText("Impression impossible")).toBeVisible();
  expect(screen.getByText("Le PDF n'a pas pu être enregistré : C:/lettre.pdf")).toBeVisible();
});
