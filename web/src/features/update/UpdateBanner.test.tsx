import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { UpdateBanner } from "./UpdateBanner";

afterEach(() => vi.useRealTimers());

test("the download shows its percent, and a failed one is never installed", async () => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  const core = installFakeCore({
    check_update: () => ({ version: "0.4.0" }),
    download_update: () => new Promise((_, reject) => setTimeout(reject, 1000)),
  });
  render(<UpdateBanner />);
  await act(() => vi.advanceTimersByTimeAsync(3000));
  fireEvent.click(screen.getByText("Installer"));

  core.emit("update-download", { event: "Started", contentLength: 1000 });
  for (const [chunkLength, percent] of [
    [333, 33],
    [333, 67],
    [334, 100],
  ]) {
    act(() => core.emit("update-download", { event: "Progress", chunkLength }));
    expect(screen.getByRole("status")).toHaveTextContent(`Téléchargement… ${percent} %`);
  }

  await act(() => vi.advanceTimersByTimeAsync(1000));
  fireEvent.click(screen.getByText("Réessayer"));
  fireEvent.click(screen.getByLabelText("Plus tard"));
  expect(screen.queryByRole("status")).toBeNull();
  expect(core.argsOf("install_update")).toEqual([]);
});
