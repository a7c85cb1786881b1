import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { installFakeCore } from "./testing";
import { useProgram } from "./useProgram";

function Version() {
  return <p>{useProgram()?.version ?? "inconnue"}</p>;
}

test("the shell is asked once what the program is, and a screen drawn after its answer has it at once", async () => {
  let refused = true;
  const core = installFakeCore({
    describe: () => {
      if (refused) throw "pas encore";
      return { version: "4.2.0", webBase: "https://orvane.example", orderSite: "" };
    },
  });
  const refusal = render(<Version />);
  await screen.findByText("inconnue");
  refusal.unmount();

  refused = false;
  const first = render(<Version />);
  expect(await screen.findByText("4.2.0")).toBeVisible();
  first.unmount();
  render(
    <>
      <Version />
      <Version />
    </>,
  );
  expect(screen.getAllByText("4.2.0")).toHaveLength(2);
  expect(core.argsOf("describe")).toHaveLength(2);
});
