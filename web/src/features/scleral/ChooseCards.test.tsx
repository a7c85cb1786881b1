import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { type Indication, newVevuderRecord } from "@/domain/scleral";
import { SuggestionCard } from "./ChooseCards";

// The trial set: a graft takes the oblate 16.0 Z14, a keratoconus with a large iris the prolate 17.0 Z9.
test.each<[number, Indication, string, string]>([
  [
    11.5,
    "postGraft",
    "Ø 16,0 (ou 14,8 pour une forme légère) · Oblate",
    "Lentille de départ : 16.0 Z14 · boîte torique : 16.0 ZT14",
  ],
  [
    12,
    "keratoconus",
    "Ø 17,0 (ou 15,4 pour une forme légère) · Prolate",
    "Lentille de départ : 17.0 Z9 · boîte torique : 17.0 ZT9",
  ],
])(
  "an iris of %s mm with the indication %s is advised its diameter, its shape and its trial lens",
  (hvid, indication, lens, start) => {
    const eye = { ...newVevuderRecord().eyes.OD, hvid, indication };
    render(<SuggestionCard side="OD" eye={eye} onChange={() => {}} points={null} />);
    expect(
      screen.getByText((_, node) => node?.tagName === "P" && node.textContent === lens),
    ).toBeInTheDocument();
    expect(
      screen.getByText((_, node) => node?.tagName === "P" && node.textContent === start),
    ).toBeInTheDocument();
  },
);
