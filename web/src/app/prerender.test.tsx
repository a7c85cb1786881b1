import { act, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { mount } from "@/ui/mount";
import { App } from "./App";
import { deferredReady } from "./deferred";
import { signInMarkup } from "./prerender";

test("the sign-in screen drawn with the page is taken over as it stands, with what was typed into it", async () => {
  vi.stubGlobal("matchMedia", () => ({ matches: true }));
  // The test document has no shell: the areas' first loads fail, and say so.
  vi.spyOn(console, "error").mockImplementation(() => {});
  const root = Object.assign(document.createElement("div"), { id: "root", innerHTML: signInMarkup() });
  root.setAttribute("data-drawn-ahead", "");
  document.body.append(root);
  const form = root.querySelector("form");
  const email = screen.getByPlaceholderText<HTMLInputElement>("prenom@exemple.fr");
  email.value = "lea@exemple.fr";
  screen.getByPlaceholderText<HTMLInputElement>("Mot de passe").value = "lentille";
  expect(screen.getByRole("button", { name: "Se connecter" })).toBeDisabled();

  // A drawing that disagreed with the page's would be reported, and drawn anew.
  const reported = vi.fn();
  addEventListener("error", reported);
  const taken = await act(async () => mount(<App />, { drawnAhead: true }));
  removeEventListener("error", reported);

  expect(reported).not.toHaveBeenCalled();
  expect(root.querySelector("form")).toBe(form);
  expect(root.hasAttribute("data-drawn-ahead")).toBe(false);
  expect(email.value).toBe("lea@exemple.fr");
  expect(screen.getByRole("button", { name: "Se connecter" })).toBeEnabled();
  await deferredReady();
  act(() => taken.unmount());
});
