import { act, renderHook } from "@testing-library/react";
import { expect, test } from "vitest";
import { useFolding } from "./useFolding";

test("a wearer's file folds the sidebar, and unfolding it there lasts for that visit only", () => {
  const { result, rerender } = renderHook(useFolding, { initialProps: "w1" as string | null });
  expect(result.current[0]).toBe(true);

  act(() => result.current[1]());
  expect(result.current[0]).toBe(false);
  expect(localStorage.getItem("sidebarCollapsed")).toBeNull();

  rerender(null);
  rerender("w1");
  expect(result.current[0]).toBe(true);
});
