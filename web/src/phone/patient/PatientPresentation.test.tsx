import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeAll, expect, test } from "vitest";
import { createDemoSource } from "../data/demo-source";
import { PatientPresentation } from "./PatientPresentation";

beforeAll(() => {
  // The waves behind the pages ask whether the wearer wants less motion.
  window.matchMedia ??= (media: string) =>
    ({ matches: false, media, addEventListener() {}, removeEventListener() {} }) as unknown as MediaQueryList;
});

const lensPicture = () => screen.queryByRole("img", { name: "Image fluo simulée", hidden: true });

test("a page's picture is drawn once the page comes into view, and stays", async () => {
  const source = createDemoSource();
  const { eyes } = await source.getFile("demo-inès-1");
  const ctx = { firstName: "Inès", age: 12, side: "OD" as const, eye: eyes[0], fileIds: ["demo-inès-1"] };
  render(<PatientPresentation source={source} ctx={ctx} onClose={() => {}} />);
  await screen.findByRole("heading", { name: "Ta cornée en couleurs" });
  expect(lensPicture()).toBeNull();

  const pager = screen.getByRole("heading", { name: "Ta cornée en couleurs" }).closest("section")
    ?.parentElement as HTMLElement;
  Object.defineProperty(pager, "clientWidth", { value: 390 });
  const scrollTo = (left: number) => {
    pager.scrollLeft = left;
    act(() => void fireEvent.scroll(pager));
  };
  scrollTo(40);
  expect(lensPicture()).not.toBeNull();
  expect(
    screen.queryByRole("img", { name: "La lentille sur la cornée, vue en coupe", hidden: true }),
  ).toBeNull();
  scrollTo(0);
  expect(lensPicture()).not.toBeNull();
});
