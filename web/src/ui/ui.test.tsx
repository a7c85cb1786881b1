import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, expect, onTestFinished, test, vi } from "vitest";
import { ConfirmProvider, useAsk } from "./Confirm";
import { ErrorBoundary } from "./ErrorBoundary";
import { type LayerName, useEscapeFallback, useEscapeLayer } from "./escape";
import { FieldProblems, useFieldProblems } from "./field-problems";
import { later } from "./later";
import { Menu } from "./Menu";
import { NumberField } from "./NumberField";
import { Slider } from "./Slider";
import { ToastCentre, useNotify } from "./Toasts";
import { useTheme } from "./theme";
import type { Box } from "./toast-place";

afterEach(() => vi.useRealTimers());

const pressEscape = (target: Element = document.body) => fireEvent.keyDown(target, { key: "Escape" });

test("a deferred component is fetched once, and keeps its place and its props once there", async () => {
  let arrive = (_: (props: { name: string }) => string) => {};
  const load = vi.fn(() => new Promise<(props: { name: string }) => string>((resolve) => (arrive = resolve)));
  const Greeting = later(load);
  const { container, rerender } = render(<Greeting name="Léa" />);
  rerender(<Greeting name="Zoé" />);
  expect(container.textContent).toBe("");
  // Asked for once the first screen is painted.
  await vi.waitFor(() => expect(load).toHaveBeenCalled());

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

test("a number field tells its form what it refuses, and gives way to a value set from outside", async () => {
  let problems: string[] = [];
  let setFromOutside = (_: number | null) => {};
  function Form() {
    const fields = useFieldProblems();
    const [value, setValue] = useState<number | null>(7.8);
    problems = fields.problems;
    setFromOutside = setValue;
    return (
      <FieldProblems report={fields.report}>
        <NumberField aria-label="Kf" min={5} max={11} value={value} onChange={setValue} />
      </FieldProblems>
    );
  }
  render(<Form />);
  const field = screen.getByRole("textbox");
  await userEvent.type(field, "{Control>}a{/Control}-");
  expect(problems).toEqual([]);
  await userEvent.tab();
  expect(problems).toEqual(["Kf - : pas un nombre"]);
  expect(field).toHaveValue("-");

  await userEvent.type(field, "{Control>}a{/Control}12,5");
  expect(problems).toEqual(["Kf 12,5 : entre 5,00 et 11,00"]);
  act(() => setFromOutside(8.1));
  expect(field).toHaveValue("8,10");
  expect(problems).toEqual([]);
});

test("a number field of a form that keeps what it is given hands on no refused value", async () => {
  const taken: (number | null)[] = [];
  function Form() {
    const [value, setValue] = useState<number | null>(5);
    taken.push(value);
    return (
      <NumberField
        aria-label="Nuits"
        decimals={0}
        whole
        min={0}
        holdRefused
        value={value}
        onChange={setValue}
      />
    );
  }
  render(<Form />);
  const field = screen.getByRole("textbox");
  for (const [typed, reason] of [
    ["-3", "Au moins 0"],
    ["2,5", "Pas un nombre entier"],
    ["x", "Pas un nombre"],
  ]) {
    await userEvent.type(field, `{Control>}a{/Control}${typed}`);
    await userEvent.tab();
    expect(field).toHaveValue(typed);
    expect(screen.getByText(reason)).toBeVisible();
    // "2" was taken on the way to "2,5", and given back.
    expect(taken.at(-1)).toBe(5);
  }
  await userEvent.type(field, "{Control>}a{/Control}12");
  expect(taken.at(-1)).toBe(12);
});

// Stepped from a refused "30,5" minutes, the arrows handed on 45.5; from "1,25" mm on a one-decimal field, 1.75;
// from a power of "2,10" made in quarters, 2.35.
test.each([
  [{ whole: true, step: 15 }, "30,5", 46],
  [{ places: 1, step: 0.5, decimals: 1 }, "1,25", 1.8],
  [{ places: 2, step: 0.25, grid: 0.25 }, "2,10", 2.25],
])("the arrows of a number field %o hand on only a value it takes", async (format, typed, stepped) => {
  const taken: (number | null)[] = [];
  function Form() {
    const [value, setValue] = useState<number | null>(null);
    taken.push(value);
    return (
      <NumberField
        aria-label="Valeur"
        min={0}
        max={1440}
        holdRefused
        value={value}
        onChange={setValue}
        {...format}
      />
    );
  }
  render(<Form />);
  const field = screen.getByRole("textbox");
  await userEvent.type(field, typed);
  expect(field).toBeInvalid();
  await userEvent.keyboard("{ArrowUp}");
  expect(taken.at(-1)).toBe(stepped);
  expect(field).toBeValid();
});

// What a form holds once the field is emptied, and shows once it is left: nothing, a value of its own, the
// value taken over, or the value it had.
test.each<[string, number, (emptied: number | null, held: number) => number | null, number | null, string]>([
  ["keeps nothing", 7, (emptied) => emptied, null, ""],
  ["reads 0", 175, (emptied) => emptied ?? 0, 0, "0"],
  ["puts back the value taken over", 8.1, (emptied) => emptied ?? 7.8, 7.8, "7,8"],
  ["keeps the value it had", 60, (emptied, held) => emptied ?? held, 60, "90"],
])(
  "an emptied number field of a form that %s stays empty while it is typed in",
  async (_, first, read, reading, left) => {
    const held: (number | null)[] = [];
    let setFromOutside = (_: number) => {};
    function Form() {
      const [value, setValue] = useState<number | null>(first);
      held.push(value);
      setFromOutside = setValue;
      return (
        <NumberField
          aria-label="Axe"
          decimals={0}
          holdRefused
          value={value}
          onChange={(typed) => setValue((before) => read(typed, before ?? first))}
        />
      );
    }
    render(<Form />);
    const field = screen.getByRole("textbox");
    await userEvent.clear(field);
    expect(field).toHaveValue("");
    expect(held.at(-1)).toBe(reading);
    await userEvent.type(field, "90");
    expect(field).toHaveValue("90");
    expect(held.at(-1)).toBe(90);

    await userEvent.clear(field);
    await userEvent.tab();
    expect(field).toHaveValue(left);
    // Emptied, the field still gives way to a value set from outside.
    await userEvent.clear(field);
    act(() => setFromOutside(45));
    expect(field).toHaveValue("45");
  },
);

test.each([
  ["#840b55", "Progressives", "rgb(73, 6, 47)"],
  ["#123456", "Bleu Tavrelis", "rgb(0, 42, 83)"],
])("the stored colour %s gives %s", (stored, label, dark) => {
  localStorage.setItem("quillmere-theme-color", stored);
  expect(renderHook(useTheme).result.current[0].label).toBe(label);
  expect(document.documentElement.style.getPropertyValue("--blue-dark")).toBe(dark);
});

/**
 * The smallest window, where the elements marked `data-box` have the boxes given and a stack of toasts measures
 * 360 by 70; timers and frames are run by hand.
 */
function smallestWindow(boxes: [string, Box][]) {
  vi.useFakeTimers({
    toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"],
  });
  onTestFinished(() => {
    vi.restoreAllMocks();
  });
  const rects = new Map(boxes);
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    const known = rects.get(this.getAttribute("data-box") ?? "");
    return { ...(known ?? { left: 0, top: 0, right: 0, bottom: 0 }) } as DOMRect;
  });
  vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockReturnValue(360);
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(70);
  Object.assign(window, { innerWidth: 1040, innerHeight: 680 });
}

test("the toasts move off an open dialog's controls, and back beside the sidebar once it closes", async () => {
  smallestWindow([
    ["aside", { left: 0, top: 0, right: 220, bottom: 680 }],
    ["dialog", { left: 90, top: 20, right: 950, bottom: 660 }],
    ["footer", { left: 90, top: 600, right: 950, bottom: 660 }],
    ["close", { left: 910, top: 32, right: 942, bottom: 64 }],
  ]);

  function Screen({ dialog }: { dialog: boolean }) {
    const notify = useNotify();
    return (
      <>
        <aside data-keep-clear data-box="aside" />
        <button type="button" onClick={() => notify("success", "Enregistré")}>
          Enregistrer
        </button>
        {dialog && (
          <div role="dialog" data-box="dialog">
            <button type="button" data-box="close">
              Fermer
            </button>
            <div data-keep-clear data-box="footer" />
          </div>
        )}
      </>
    );
  }
  const { rerender } = render(<Screen dialog />, { wrapper: ToastCentre });
  fireEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
  const stack = screen.getByRole("status");
  // Just below the close button, at the right: clear of it and of the footer, over the least of the dialog.
  expect([stack.style.left, stack.style.top]).toEqual(["668px", "76px"]);

  await act(async () => rerender(<Screen dialog={false} />));
  act(() => vi.advanceTimersToNextFrame());
  expect([stack.style.left, stack.style.top]).toEqual(["232px", "598px"]);
});

test("the toasts move off the field the focus goes into, and come back once it leaves", async () => {
  // No place spares both: the stack lies over the least of them, the tall list, until the focus is in it.
  smallestWindow([
    ["aside", { left: 0, top: 0, right: 220, bottom: 680 }],
    ["header", { left: 232, top: 12, right: 1028, bottom: 168 }],
    ["list", { left: 232, top: 180, right: 1028, bottom: 668 }],
  ]);
  function Screen() {
    const notify = useNotify();
    return (
      <>
        <aside data-keep-clear data-box="aside" />
        <main>
          <button type="button" onClick={() => notify("info", "Synchronisé")}>
            Synchroniser
          </button>
          <h1 data-box="header">Porteurs</h1>
          <textarea aria-label="Liste" data-box="list" />
        </main>
      </>
    );
  }
  render(<Screen />, { wrapper: ToastCentre });
  fireEvent.click(screen.getByRole("button", { name: "Synchroniser" }));
  const stack = screen.getByRole("status");
  const place = () => [stack.style.left, stack.style.top];
  expect(place()).toEqual(["232px", "598px"]);

  const list = screen.getByLabelText("Liste");
  act(() => list.focus());
  act(() => vi.advanceTimersByTime(1));
  act(() => vi.advanceTimersToNextFrame());
  // The top left corner beside the sidebar, over the header alone.
  expect(place()).toEqual(["232px", "12px"]);
  expect(stack).toHaveTextContent("Synchronisé");

  act(() => list.blur());
  act(() => vi.advanceTimersByTime(1));
  act(() => vi.advanceTimersToNextFrame());
  expect(place()).toEqual(["232px", "598px"]);
});

test("toasts that find no place clear together are shown in turn, each for its whole life time", () => {
  // Between the header and the list, room for one toast of 70 pixels, not for two.
  smallestWindow([
    ["aside", { left: 0, top: 0, right: 220, bottom: 680 }],
    ["header", { left: 232, top: 12, right: 1028, bottom: 100 }],
    ["list", { left: 232, top: 190, right: 1028, bottom: 668 }],
  ]);
  function Screen() {
    const notify = useNotify();
    return (
      <>
        <aside data-keep-clear data-box="aside" />
        <main>
          <h1 data-box="header">Porteurs</h1>
          <button type="button" data-box="list" onClick={() => notify("success", "Importée")}>
            Importer
          </button>
          <button type="button" onClick={() => notify("error", "Non commandée")}>
            Commander
          </button>
        </main>
      </>
    );
  }
  render(<Screen />, { wrapper: ToastCentre });
  const stack = screen.getByRole("status");
  const seen = () => [stack.textContent, stack.style.left, stack.style.top];
  fireEvent.click(screen.getByRole("button", { name: "Importer" }));
  act(() => vi.advanceTimersByTime(1000));
  fireEvent.click(screen.getByRole("button", { name: "Commander" }));
  expect(seen()).toEqual(["Importée", "232px", "112px"]);

  act(() => vi.advanceTimersByTime(3000));
  expect(seen()).toEqual(["Non commandée", "232px", "112px"]);
  act(() => vi.advanceTimersByTime(8999));
  expect(stack).toHaveTextContent("Non commandée");
  act(() => vi.advanceTimersByTime(1));
  expect(stack).toHaveTextContent("");
});

test.each([
  { buttonLeft: 100, align: "start" },
  { buttonLeft: 760, align: "end" },
])(
  "a menu of 280 pixels opened at $buttonLeft in a window of 1040 aligns its $align edge with its button's, and focuses its first enabled item",
  async ({ buttonLeft, align }) => {
    const box = (left: number, width: number) => DOMRect.fromRect({ x: left, y: 200, width, height: 32 });
    vi.spyOn(window, "innerWidth", "get").mockReturnValue(1040);
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(1040);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(680);
    vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockReturnValue(280);
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      return this.tagName === "BUTTON" ? box(buttonLeft, 120) : box(0, 280);
    });
    onTestFinished(() => {
      vi.restoreAllMocks();
    });
    const items = [
      { label: "Sur Orvane", disabled: true, onSelect: () => {} },
      { label: "Au prescripteur", onSelect: () => {} },
    ];
    render(
      <Menu items={items}>
        <button type="button">Envoyer</button>
      </Menu>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Envoyer" }));
    expect(screen.getByRole("menu")).toHaveAttribute("data-align", align);
    expect(screen.getByRole("menuitem", { name: "Au prescripteur" })).toHaveFocus();
  },
);

// The fill runs between the knob and the zero point: on a track from −1,20 to +0,30 zero lies 1,20 / 1,50 = 80 %
// along, whether the knob is at the left end or at the right; an unsigned slider fills from its left end.
test.each([
  [true, -1.2, "0%", "80%"],
  [true, 0.3, "80%", "100%"],
  [true, 0, "80%", "80%"],
  [false, -0.6, "0%", "40%"],
])("a slider from −1,20 to +0,30 (signed %s) at %s fills from %s to %s", (signed, value, from, to) => {
  render(
    <Slider
      label="Compl"
      min={-1.2}
      max={0.3}
      step={0.1}
      signed={signed}
      value={value}
      onChange={() => {}}
    />,
  );
  const { style } = screen.getByLabelText("Compl");
  expect([style.getPropertyValue("--from"), style.getPropertyValue("--to")]).toEqual([from, to]);
});
