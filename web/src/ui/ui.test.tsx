import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, expect, test, vi } from "vitest";
import { ConfirmProvider, useAsk } from "./Confirm";
import { ErrorBoundary } from "./ErrorBoundary";
import { type LayerName, useEscapeFallback, useEscapeLayer } from "./escape";
import { later } from "./later";
import { NumberField } from "./NumberField";
import { ToastCentre, useNotify } from "./Toasts";
import { useTheme } from "./theme";

afterEach(() => vi.useRealTimers());

const pressEscape = (target: Element = document.body) => fireEvent.keyDown(target, { key: "Escape" });

test("a deferred component is fetched once, and keeps its place and its props once there", async () => {
  let arrive = (_: (props: { name: string }) => string) => {};
  const load = vi.fn(() => new Promise<(props: { name: string }) => string>((resolve) => (arrive = resolve)));
  const Greeting = later(load);
  const { container, rerender } = render(<Greeting name="Léa" />);
  rerender(<Greeting name="Zoé" />);
  expect(container.textContent).toBe("");

  await act(async () => arrive(({ name }) => `Bonjour ${name}`));
  expect(container.textContent).toBe("Bonjour Zoé");
  render(<Greeting name="Noé" />);
  expect(screen.getByText("Bonjour Noé")).toBeInTheDocument();
  expect(load).toHaveBeenCalledTimes(1);
});

test("a deferred component whose code fails to arrive says so, and is fetched again when tried again", async () => {
  const quiet = vi.spyOn(console, "error").mockImplementation(() => {});
  const load = vi
    .fn<() => Promise<() => string>>()
    .mockRejectedValueOnce(new Error("Chargement impossible"))
    .mockResolvedValue(() => "Bonjour");
  const Greeting = later(load);
  render(
    <ErrorBoundary>
      <Greeting />
    </ErrorBoundary>,
  );
  expect(await screen.findByText("Chargement impossible")).toBeInTheDocument();

  await userEvent.click(screen.getByRole("button", { name: "Réessayer" }));
  expect(await screen.findByText("Bonjour")).toBeInTheDocument();
  expect(load).toHaveBeenCalledTimes(2);
  quiet.mockRestore();
});

test("four toasts show at most, and a keyed one is replaced in place with a fresh timer", () => {
  vi.useFakeTimers();
  const notify = renderHook(useNotify, { wrapper: ToastCentre }).result.current;
  const shown = () => screen.getByRole("status").textContent;

  act(() => {
    for (const title of "abcde") notify("success", title, undefined, title === "c" ? { key: "save" } : {});
  });
  expect(shown()).toBe("bcde");

  act(() => vi.advanceTimersByTime(3000));
  act(() => notify("error", "C", undefined, { key: "save" }));
  expect(shown()).toBe("bCde");
  act(() => vi.advanceTimersByTime(8999));
  expect(shown()).toBe("C");
  act(() => vi.advanceTimersByTime(1));
  expect(shown()).toBe("");
});

test("Escape closes one layer at a time in the fixed order, then falls back outside fields", () => {
  const closed: string[] = [];
  function Layer({ name }: { name?: LayerName }) {
    const [open, setOpen] = useState(true);
    useEscapeLayer(
      name,
      () => {
        closed.push(name ?? "unnamed");
        setOpen(false);
      },
      open,
    );
    return null;
  }
  function Screen() {
    useEscapeFallback(() => closed.push("wearer"));
    return (
      <>
        <Layer name="notes" />
        <Layer name="wearer-card" />
        <Layer />
        <Layer name="photodoc" />
        <input />
      </>
    );
  }
  render(<Screen />);

  for (let press = 0; press < 5; press++) pressEscape(screen.getByRole("textbox"));
  expect(closed).toEqual(["photodoc", "unnamed", "notes", "wearer-card"]);
  pressEscape();
  expect(closed.at(-1)).toBe("wearer");
});

test("a confirmation answers false when replaced or escaped, and keeps that Escape to itself", async () => {
  const closeNotes = vi.fn();
  const { result } = renderHook(
    () => {
      useEscapeLayer("notes", closeNotes);
      return useAsk();
    },
    { wrapper: ConfirmProvider },
  );
  const answers: boolean[] = [];
  const ask = () =>
    act(async () => void result.current({ title: "Supprimer ?" }).then((yes) => answers.push(yes)));

  await ask();
  await ask();
  pressEscape();
  await ask();
  await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
  expect(answers).toEqual([false, false, true]);
  expect(closeNotes).not.toHaveBeenCalled();
});

test("a number field that reports on leaving ignores what was undone or is unreadable", async () => {
  const onChange = vi.fn();
  render(<NumberField value={7.825} onChange={onChange} commit="leave" />);
  const field = screen.getByRole("textbox");
  expect(field).toHaveValue("7,825");

  for (const keys of ["9{Escape}", "x{Enter}", "−1,5{Enter}"])
    await userEvent.type(field, `{Control>}a{/Control}${keys}`);
  expect(onChange.mock.calls).toEqual([[-1.5]]);
});

test.each([
  ["#840b55", "Progressives", "rgb(73, 6, 47)"],
  ["#123456", "Bleu Tavrelis", "rgb(0, 42, 83)"],
])("the stored colour %s gives %s", (stored, label, dark) => {
  localStorage.setItem("quillmere-theme-color", stored);
  expect(renderHook(useTheme).result.current[0].label).toBe(label);
  expect(document.documentElement.style.getPropertyValue("--blue-dark")).toBe(dark);
});
