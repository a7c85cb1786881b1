import { render, screen, within } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { PARAM } from "@/domain/lens";
import type { FittedLens } from "@/domain/visits";
import { LensBlock } from "./LensBlock";

const session = { canChangeDesign: false, canEditValues: false, isControlFile: false, isManualFile: false };
vi.mock("@/features/session", () => ({
  useWearerSession: () => ({ ...session, optimData: {}, lensCorrections: {} }),
}));
vi.mock("@/features/account", () => ({ useAuth: () => ({ isStaff: false }) }));

const lensOf = (model: string, type: string): FittedLens => ({
  model,
  type,
  parameters: [{ name: PARAM.totalDiameter, value: 10.6 }],
});

// The band's heading shows what kind of lens it is, then what it is for; an ortho-K lens is both "Ortho-K".
test.each([
  ["lens:orthok:vmxm", "lens:type:orthok", ["Ortho-K", "Ortho-K"]],
  ["lens:rigid:nerio_ds", "lens:type:rigid", ["LRPG", "Unifocale"]],
])("the lens band of a %s shows its type tag and its family badge", (model, type, badges) => {
  render(
    <LensBlock eye={{ side: "OD", lens: lensOf(model, type) }}>
      <span />
    </LensBlock>,
  );
  const heading = within(screen.getByRole("region", { name: "Lentille" })).getByRole("heading").parentElement;
  expect(heading?.textContent).toBe(`Lentille${badges.join("")}`);
});
