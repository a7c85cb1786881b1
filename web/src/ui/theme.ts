import { useLayoutEffect } from "react";
import { useStored } from "@/core/storage";

interface InterfaceTheme {
  id: string;
  label: string;
  color: string;
  surface?: string;
}

export const THEMES: readonly InterfaceTheme[] = [
  { id: "tavrelis", label: "Bleu Tavrelis", color: "#004C97", surface: "#41748D" },
  { id: "myopie", label: "Contrôle myopie", color: "#41748D" },
  { id: "unifocales", label: "Unifocales", color: "#008755" },
  { id: "progressives", label: "Progressives", color: "#840B55" },
  { id: "accompagnement", label: "Accompagnement", color: "#702082" },
  { id: "gris", label: "Gris logotype", color: "#545859" },
];

const WHITE = 255;
const BLACK = 0;

const channels = (hex: string) => [1, 3, 5].map((at) => Number.parseInt(hex.slice(at, at + 2), 16));

function moved(hex: string, target: number, fraction: number): string {
  return `rgb(${channels(hex)
    .map((channel) => Math.round(channel + (target - channel) * fraction))
    .join(", ")})`;
}

const translucent = (hex: string, opacity: number) => `rgba(${channels(hex).join(", ")}, ${opacity})`;

function themeTokens({ color, surface = color }: InterfaceTheme): Record<string, string> {
  return {
    "--blue": color,
    "--blue-light": moved(color, WHITE, 0.15),
    "--blue-dark": moved(color, BLACK, 0.45),
    "--blue-text": moved(color, BLACK, 0.15),
    "--blue-50": moved(color, WHITE, 0.93),
    "--blue-100": moved(color, WHITE, 0.84),
    "--blue-10": translucent(color, 0.08),
    "--blue-15": translucent(color, 0.12),
    "--brand-surface": surface,
    "--brand-surface-light": moved(surface, WHITE, 0.1),
    "--brand-surface-dark": moved(surface, BLACK, 0.32),
  };
}

/** The stored theme's colour. */
export const THEME_COLOR = "quillmere-theme-color";

/** The stored theme, kept applied to the document, and the way to choose another. */
export function useTheme(): [InterfaceTheme, (theme: InterfaceTheme) => void] {
  const [stored, store] = useStored(THEME_COLOR);
  const theme = THEMES.find(({ color }) => color === stored?.toUpperCase()) ?? THEMES[0];
  useLayoutEffect(() => {
    for (const [name, value] of Object.entries(themeTokens(theme))) {
      document.documentElement.style.setProperty(name, value);
    }
  }, [theme]);
  return [theme, ({ color }) => store(color)];
}
