import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import type { EyeRecord } from "@/domain/visits";
import { RefractionBlock } from "./MeasureBlocks";

// The session edits the file it shows when an edit comes: here, the card's file is changed under an open editor.
const session = vi.hoisted(() => ({ canEditValues: true, fileTurn: 1, editEyeValue: vi.fn() }));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));

const eyeOf = (sphere: number): EyeRecord => ({ side: "OD", sphere });

// biome-ignore format: a table
test.each([
  // A first edit of a platform file puts the copy it made in its place: the typing goes on there.
  ["goes on when an edit puts the copy of the file in its place", 1, [[-3.25]]],
  ["closes, giving nothing, when the page shows another file", 2, []],
])("a sphere being typed %s", async (_case, nextTurn, edits) => {
  session.fileTurn = 1;
  session.editEyeValue.mockClear();
  const { rerender } = render(<RefractionBlock eye={eyeOf(-2)} />);
  const user = userEvent.setup();
  await user.click(screen.getByRole("button", { name: /^Sphère/ }));
  await user.keyboard("{Control>}a{/Control}-3,25");

  session.fileTurn = nextTurn;
  rerender(<RefractionBlock eye={eyeOf(-1)} />);
  await user.keyboard("{Enter}");
  expect(session.editEyeValue.mock.calls.map(([, change]) => [change.value])).toEqual(edits);
});
