import { expect, test } from "vitest";
import { relativeDate } from "./texts";

test.each([
  ["2026-06-16T12:00:00Z", "aujourd'hui"],
  ["2026-06-14T12:00:00Z", "hier"],
  ["2026-05-17T12:00:00Z", "il y a 29 jours"],
  ["2026-05-16T12:00:00Z", "il y a 1 mois"],
  ["2025-06-25T12:00:00Z", "il y a 1 an"],
  ["2024-06-15T12:00:00Z", "il y a 2 ans"],
  ["jamais", ""],
])("%s, seen from 15 June 2026", (date, text) =>
  expect(relativeDate(date, Date.parse("2026-06-15T12:00:00Z"))).toBe(text),
);
