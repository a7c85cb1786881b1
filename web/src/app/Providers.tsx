import type { ComponentType, ReactNode } from "react";
import { NavigationProvider } from "@/core/navigation";
import { ImportProvider, SourcesProvider } from "@/features/import";

/** The states that live as long as the window, outermost first: each may use those before it. */
// biome-ignore format: one a line
const PROVIDERS: ComponentType<{ children: ReactNode }>[] = [
  NavigationProvider,
  SourcesProvider,
  ImportProvider,
];

export function Providers({ children }: { children: ReactNode }) {
  return PROVIDERS.reduceRight((inside, Provider) => <Provider>{inside}</Provider>, children);
}
