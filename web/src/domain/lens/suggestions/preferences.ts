import { asArray, asObject, asText } from "@/domain/json";

/** The role of the maker's staff. */
export const STAFF_ROLE = "tavrelis";

export const MYOPIA_CONTROL_GEOMETRY = {
  none: "",
  vmxm: "default_design_myopia_control:vmxm",
  duruzuzodo: "default_design_myopia_control:vmx_duruzuzodo",
} as const;

/** The fitter's platform preferences that bear on lenses. A text is empty when there is no preference. */
export interface FitterPreferences {
  singleVisionFamily: string;
  multifocalFamily: string;
  myopiaControlGeometry: string;
  solanceProgressiveBiometry: boolean;
  favorMyopiaControl: boolean;
}

/** Reads the platform's list of {key, scope, value}. Anything else gives the defaults. */
export function read_fitter_preferences(list: unknown): FitterPreferences {
  const entries = asArray(list)
    .map(asObject)
    .filter(({ scope, value }) => !scope && asText(value));
  const values = new Map(entries.map(({ key, value }) => [key, asText(value)]));
  const text = (key: string) => values.get(key) ?? "";
  return {
    singleVisionFamily: text("single_vision:model"),
    multifocalFamily: text("multifocal:model"),
    myopiaControlGeometry: text("default_design_myopia_control"),
    solanceProgressiveBiometry: text("solance_progressive_biometry").endsWith(":true"),
    favorMyopiaControl: text("favor_myopia_control").endsWith(":true"),
  };
}

/** Who is fitted, and by whom. */
export interface FittingContext {
  birthDate?: string | null;
  role?: string | null;
  preferences?: Partial<FitterPreferences> | null;
}
