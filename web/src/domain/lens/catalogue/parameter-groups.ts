import { parameterKey } from "../record/lens-record";
import { DISPLAY_KEYS } from "../record/parameter-display";
import { catalogue_entry } from "./catalogue";

const LEADING_KEYS = [
  "baseCurve",
  "steepBaseCurve",
  "cornealAxis",
  "kParameter",
  "steepKParameter",
  "mParameter",
  "hParameter",
  "cParameter",
  "sphere",
  "cylinder",
  "cylinderAxis",
  "addition",
  "pParameter",
  "steepPParameter",
  "totalDiameter",
];

function rank(name: string): number {
  const key = parameterKey(name);
  if (key === "favor_myopia_control") return 1000;
  if (LEADING_KEYS.includes(key)) return LEADING_KEYS.indexOf(key);
  return DISPLAY_KEYS.includes(key) ? 100 + DISPLAY_KEYS.indexOf(key) : 500;
}

/** Parameter names in the order of forms and reports. */
export const sortParameterNames = (names: Iterable<string>): string[] =>
  [...names].sort((a, b) => rank(a) - rank(b));

/** The parameters that a model's form asks for. Both lists are empty for a model outside the catalogue. */
export function parameter_groups(id: string, isStaff = false): { main: string[]; secondary: string[] } {
  const entry = catalogue_entry(id);
  if (!entry) return { main: [], secondary: [] };
  const optional = new Set([...entry.publicSecondary, ...(isStaff ? entry.tavrelisSecondary : [])]);
  return {
    main: sortParameterNames(entry.main),
    secondary: sortParameterNames(optional).filter((name) => !entry.main.includes(name)),
  };
}
