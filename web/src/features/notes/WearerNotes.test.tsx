import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { ToastCentre } from "@/ui/Toasts";
import { WearerNotes } from "./WearerNotes";

const session = vi.hoisted(() => ({
  selectedWearer: { wearer: { id: "w1" } },
  selectedFile: { fileId: "f1" },
  currentFileId: "f1",
  noteTargetOf: (id: string) => id,
  fileLabel: (id: string) => `Dossier ${id}`,
  wearerNotes: [],
  showNotes: true,
  setShowNotes: () => {},
  refreshFileNotes: () => {},
}));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/account", () => ({
  useAuth: () => ({ authStatus: { displayName: "Anne" }, isStaff: false }),
}));

const page = () => (
  <ToastCentre>
    <WearerNotes />
  </ToastCentre>
);
const newNote = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Nouvelle note" });

// biome-ignore format: a table
test.each([
  ["another file of the wearer", "Lentille serrée", "w1"],
  ["another wearer's file", "", "w2"],
])("a note half written, once the page shows %s, reads %j", async (_, kept, wearer) => {
  Object.assign(session, { selectedWearer: { wearer: { id: "w1" } }, selectedFile: { fileId: "f1" }, currentFileId: "f1" });
  const { rerender } = render(page());
  await userEvent.type(newNote(), "Lentille serrée");
  session.selectedWearer = { wearer: { id: wearer } };
  session.selectedFile = { fileId: "f2" };
  session.currentFileId = "f2";
  rerender(page());
  expect(newNote().value).toBe(kept);
});
