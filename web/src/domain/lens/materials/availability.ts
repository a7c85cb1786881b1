import { catalogue_entries } from "../catalogue/catalogue";
import { keysOf } from "../catalogue/data/rows";
import { type LensFamily, modelIdOf } from "../record/lens-type";

/** Colour keys by material key, both in the order they are offered. */
type Range = Readonly<Record<string, readonly string[]>>;

const VIOLETS = ["purple", "blue"];

const DURUZUZODO: Range = {
  contamac_opt_100: VIOLETS,
  boston_xo_100: VIOLETS,
  contamac_opt_125: VIOLETS,
  boston_xo2_141: VIOLETS,
};

const ORTHOK: Range = {
  ...DURUZUZODO,
  contamac_opt_100: ["purple", "blue", "light_blue", "colorless"],
  contamac_opt_125: ["purple", "blue", "light_blue"],
};

const RIGID: Range = {
  contamac_opt_100: ["purple", "blue", "light_blue", "colorless"],
  boston_xo_100: ["purple", "blue", "light_blue"],
  contamac_opt_125: ["purple", "blue", "light_blue"],
  boston_xo2_141: ["purple", "blue", "light_blue"],
  contamac_opt_65: ["blue", "light_blue", "gray", "green"],
  contamac_opt_26: ["blue", "light_blue", "gray", "green"],
  boston_eo_58: ["light_blue", "dark_blue", "gray", "light_green", "dark_green"],
  boston_es_18: ["light_blue", "dark_blue", "gray", "colorless", "green"],
};

const RIGID_WITH_PMMA: Range = { ...RIGID, pmma: ["blue", "colorless"] };

const SANVEL: Range = {
  contamac_opt_26: ["blue", "gray", "green"],
  boston_eo_58: ["light_blue"],
  boston_es_18: ["light_blue", "gray"],
  pmma: ["blue"],
};

const SOFT: Range = { sih: ["blue"], soft_49: ["blue"] };

const without = (range: Range, material: string): Range =>
  Object.fromEntries(Object.entries(range).filter(([key]) => key !== material));

const group = (family: LensFamily, models: string, range: Range) =>
  keysOf(models).map((key) => [modelIdOf(family, key), range] as const);

/** What the laboratory makes each model in. Nine rigid models of the catalogue have no entry. */
export const AVAILABILITY: ReadonlyMap<string, Range> = new Map([
  ...group("orthok", "vmx_duruzuzodo_sph vmx_duruzuzodo_te", DURUZUZODO),
  ...group("orthok", "vmxh vmxh_near vmxht vmxht_near vmxm vmxm_near vodo_near", ORTHOK),
  ...group("orthok", "vmxt", { ...ORTHOK, boston_xo2_141: ["blue"] }),
  ...group(
    "rigid",
    `plimo jubra_comfort3_plimo jubra_comfort3_fb jubra_comfort_plimo jubra_comfort_plimo_te
      jubra_comfort_fb jubra_comfort_fb_te jubra_comfort_ti jubra_excel3_as jubra_excel3_ds
      jubra_excel_as jubra_excel_as_te jubra_excel_ds jubra_excel_ds_te ilvo_flex ilvo_flex_dt
      ilvo_flex_te ilvo_flex_ti solance_prog_as solance_prog_as_te solance_prog_ds
      solance_prog_ds_te solance_prog_ti kymo kymo_bito kymo_dt kymo_te kymo_ti kymok kymok_te
      kymok_ti nerio_as_dt nerio_as_ti nerio_as_xl nerio_as_xl_te nerio_bito nerio_di
      nerio_di_ti nerio_ds nerio_ds_te nerio_k nerio_k_te nerio_k_ti falore_flex
      falore_flex_dt falore_flex_te fenza fenza_te wolde wolde_ti`,
    RIGID_WITH_PMMA,
  ),
  ...group(
    "rigid",
    `plimo_te jubra_excel_ti torvek_te nerio_zym nerio_zym_te nerio_zym_ti nerio_classique
      nerio_confort nerio_individuelle nerio_vantor nerio_vantor_te nerio_vantor_ti`,
    RIGID,
  ),
  ...group("rigid", "torvek", { ...RIGID, pmma: ["blue", "gray", "colorless"] }),
  ...group("rigid", "torvek_ti", { ...RIGID, boston_xo_100: ["blue", "light_blue"] }),
  ...group("rigid", "fenza_ti", {
    ...without(RIGID_WITH_PMMA, "contamac_opt_26"),
    boston_es_18: ["dark_blue", "gray", "colorless"],
  }),
  ...group("rigid", "wetrix", { boston_es_18: ["light_blue"] }),
  ...group("rigid", "sanvel_brevik", SANVEL),
  ...group("rigid", "sanvel_hybride", {
    boston_xo_100: VIOLETS,
    ...SANVEL,
    boston_eo_58: ["light_blue", "gray"],
  }),
  ...catalogue_entries.filter(({ family }) => family === "soft").map(({ id }) => [id, SOFT] as const),
]);
