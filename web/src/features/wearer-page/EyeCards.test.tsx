import { act, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { expect, test, vi } from "vitest";
import type { Side } from "@/domain/side";
import type { FileView } from "@/domain/visits";
import { EyeCards } from "./EyeCards";

// The correction dialog edits the lens of the file shown when it saves: here it says which file that is.
const shown = vi.hoisted(() => ({ fileId: "" }));
vi.mock("@/features/fitting", () => ({
  EyeCard: ({ side, onCorrect, children }: { side: Side; onCorrect(): void; children: ReactNode }) => (
    <div>
      <button type="button" onClick={onCorrect}>
        Corriger {side}
      </button>
      {children}
    </div>
  ),
}));
vi.mock("@/features/controls", () => ({
  EyeCorrection: ({ side }: { side: Side }) => (
    <p role="dialog">
      Correction {side} de {shown.fileId}
    </p>
  ),
  EyeControl: () => null,
  EyeDifferential: () => null,
}));
vi.mock("@/features/photos", () => ({ EyeAlbum: () => null }));

const fileOf = (fileId: string, sphere = -2): FileView =>
  ({ fileId, eyes: [{ side: "OD", sphere }] }) as unknown as FileView;

test("a lens correction begun on one file closes when the page shows another, and does not come back", () => {
  const show = (file: FileView) => {
    shown.fileId = file.fileId;
    return <EyeCards file={file} />;
  };
  const { rerender } = render(show(fileOf("local_1")));
  act(() => screen.getByRole("button", { name: "Corriger OD" }).click());
  expect(screen.getByRole("dialog")).toHaveTextContent("Correction OD de local_1");

  // The same file with its eyes edited keeps it open.
  rerender(show(fileOf("local_1", -2.5)));
  expect(screen.getByRole("dialog")).toHaveTextContent("Correction OD de local_1");

  rerender(show(fileOf("local_2")));
  expect(screen.queryByRole("dialog")).toBeNull();
  rerender(show(fileOf("local_1")));
  expect(screen.queryByRole("dialog")).toBeNull();
});
