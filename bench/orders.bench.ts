import { test } from "../tests/e2e/support/fixtures";
import { signIn } from "../tests/e2e/support/practice";
import { report } from "./support/figures";

const NAMES = ["Béranger", "Lefèvre", "Noël", "Maître", "Garnier"];

function order(rank: number) {
  const wearer = `${NAMES[rank % NAMES.length]} Camille`;
  const params = ["r0", "Ø", "Sph", "Cyl", "Axe"].map((label) => ({ label, value: "7,80" }));
  const lines = ["OD", "OG"].map((side) => ({
    side,
    modelId: "lens:rigid:nerio_ds",
    model: "NERIO DS",
    params,
  }));
  return {
    id: `order-${rank}`,
    wearerId: `w${rank}`,
    wearerName: wearer,
    createdAt: new Date(Date.UTC(2025, 0, 1, rank)).toISOString(),
    data: { sheet: { wearer, fileLabel: "Dossier 1", lines } },
  };
}

test("a search in 1,000 orders", async ({ app }) => {
  await signIn(app);
  for (let rank = 0; rank < 1000; rank++) await app.call("add_lens_order", order(rank));
  await app.page.reload();
  await app.goTo("Historique");
  await app.page.getByText("1000 commandes").waitFor();

  // Each name replaces every card on screen. The time runs from the input event to the end of the layout.
  const times = await app.page.getByRole("searchbox").evaluate(
    async (box: HTMLInputElement, queries) => {
      const times: number[] = [];
      for (const query of queries) {
        box.focus();
        box.select();
        const start = performance.now();
        document.execCommand("insertText", false, query);
        if (!document.querySelector("[aria-label=Commandes] li")?.textContent?.includes(query))
          throw new Error(query);
        document.body.getBoundingClientRect();
        times.push(performance.now() - start);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return times.sort((a, b) => a - b);
    },
    [...NAMES, ...NAMES, ...NAMES],
  );
  report("orders: a search in 1,000 orders, to its cards laid out", times[times.length >> 1], 16);
});
