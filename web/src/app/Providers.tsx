import type { ComponentType, ReactNode } from "react";
import { NavigationProvider } from "@/core/navigation";

/** The states that live as long as the window, outermost first: each may use those before it. */
// biome-ignore format: one a line
const PROVIDERS: ComponentType<{ children: ReactNode }>[] = [
  NavigationProvider,
];

export function Providers({ children }: { children: ReactNode }) {
  return PROVIDERS.reduceRight((inside, Provider) => <Provider>{inside}</Provider>, children);
}
