import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it, vi } from "vitest";
import type { LensOrder } from "@/domain/orders";
import { OrderCard } from "./OrderCard";

const line = (kValue: string) => ({
  side: "OD" as const,
  modelId: "lens:orthok:vmxm",
  model: "VMX M",
  material: null,
  params: [
    { label: "K", value: kValue },
    { label: "Ø", value: "10,60" },
    { label: "M", value: "1,00" },
    { label: "P", value: "7,80" },
  ],
});

const orderOf = (kValue: string): LensOrder => ({
  id: "o1",
  wearer: { id: "w1", lastName: "Martin", firstName: "Jean", birthDate: null },
  fileId: "f1",
  status: "prepared",
  createdAt: "2024-05-10T10:00:00.000Z",
  updatedAt: "2024-05-10T10:00:00.000Z",
  sheet: { wearer: "Martin Jean", birth: null, fileLabel: null, lines: [line(kValue)] },
});

// An order recorded before K was checked against its model's steps would be pasted into the form as it stands.
it.each([
  ["7,80", null],
  ["7,83", "OD : K 7,83 hors fabrication (par pas de 0,05). La commande est bloquée."],
])("copies again a recorded VMX M of K %s unless it is not made", async (kValue, block) => {
  const site = { host: "commande.example", copySheet: vi.fn(), openCatalogue: vi.fn() };
  const props = { site, onOpen: vi.fn(), setOrderStatus: vi.fn(), removeOrder: vi.fn() };
  render(
    <OrderCard
      order={orderOf(kValue)}
      {...(props as unknown as Omit<Parameters<typeof OrderCard>[0], "order">)}
    />,
  );
  const copy = screen.getByRole("button", { name: "Copier" });
  await userEvent.click(copy);
  expect(copy.title || null).toBe(block);
  expect(site.copySheet).toHaveBeenCalledTimes(block ? 0 : 1);
});
