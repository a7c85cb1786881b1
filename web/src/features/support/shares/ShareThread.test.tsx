import { render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import type { Share } from "@/domain/support";
import { ShareThread } from "./ShareThread";

const answered: Share = {
  id: "s1",
  reference: "P-0042",
  status: "answered",
  messages: [
    {
      id: "m1",
      author: "team",
      by: "Inès",
      at: "2026-03-02T09:00:00Z",
      text: "Un diamètre un peu plus grand.",
      proposal: {
        OD: [
          { name: "Diamètre", previous: 10.6, value: 10.8 },
          { name: "Puissance", previous: -2.25, value: "−2,50 D" },
        ],
      },
    },
  ],
};

vi.mock("@/features/account", () => ({ useAuth: () => ({ authStatus: { authenticated: true } }) }));
vi.mock("@/features/session", () => ({ useWearerSession: () => ({}) }));
vi.mock("./useShares", () => ({ useShares: () => ({ open: async () => answered }) }));

it("writes the proposed values that the service sends as numbers with a decimal comma", async () => {
  render(<ShareThread share={{ ...answered, messages: undefined }} onClose={() => {}} />);
  const rows = await screen.findAllByText(/Diamètre|Puissance/);
  expect(rows.map((row) => row.textContent)).toEqual(["Diamètre 10,6 10,8", "Puissance −2,25 −2,50 D"]);
});
