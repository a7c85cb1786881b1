import type { BoundsRows } from "./rows";

export const DIAMETER_BOUNDS: BoundsRows = {
  totalDiameter: [
    {
      bounds: { min: 5, max: 25, step: 0.2, minWarning: 10, maxWarning: 11.6, minError: 9.5, maxError: 12.1 },
      models: `vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxh vmxh_near vmxht vmxht_near vmxm vmxm_near vmxt
        vodo_near`,
    },
    {
      bounds: { min: 5, max: 25, step: 0.1, minWarning: 9.8, maxWarning: 9.8, minError: 9.8, maxError: 9.8 },
      models: `jubra_comfort3_plimo jubra_comfort_plimo jubra_comfort_plimo_te jubra_excel3_as
        jubra_excel3_as_te jubra_excel_as jubra_excel_as_te plimo plimo_te solance_prog_as
        solance_prog_as_te`,
    },
    {
      bounds: { min: 5, max: 25, step: 0.5, minWarning: 8.5, maxWarning: 10, minError: 8, maxError: 10.5 },
      models: `jubra_comfort3_fb jubra_comfort_fb jubra_comfort_fb_te jubra_comfort_ti jubra_excel3_ds
        jubra_excel3_ds_te jubra_excel_ds jubra_excel_ds_te jubra_excel_ti solance_prog_bito
        solance_prog_ds solance_prog_ds_te solance_prog_ti`,
    },
    {
      bounds: { min: 5, max: 25, step: 0.3, minWarning: 9, maxWarning: 10.2, minError: 8.5, maxError: 10.7 },
      models: `falore_flex falore_flex_dt falore_flex_te ilvo_flex ilvo_flex_dt ilvo_flex_te ilvo_flex_ti
        nerio_as_dt`,
    },
    {
      bounds: { min: 6.5, max: 25.5, step: 1, minWarning: 8.5, minError: 8.5, maxError: 9.5 },
      models: "wetrix",
    },
    {
      bounds: { min: 5, max: 25, step: 0.1, minWarning: 8.2, maxWarning: 8.8, minError: 7.7, maxError: 9.3 },
      models: "sanvel_hybride",
    },
    {
      bounds: { min: 5, max: 25, step: 0.4, minWarning: 9.2, maxWarning: 10, minError: 9.2, maxError: 10 },
      models: "nerio_classique torvek torvek_te torvek_ti",
    },
    {
      bounds: { min: 5, max: 25, step: 0.3, minWarning: 8.5, maxWarning: 10.2, maxError: 10.7 },
      models: `fenza fenza_dt fenza_te fenza_ti kymo kymo_bito kymo_dt kymo_te kymo_ti kymok kymok_dt
        kymok_te kymok_ti`,
    },
    {
      bounds: {
        min: 5,
        max: 25,
        step: 0.3,
        minWarning: 9.9,
        maxWarning: 11.1,
        minError: 9.4,
        maxError: 11.6,
      },
      models: `nerio_vantor nerio_vantor_bito nerio_vantor_te nerio_vantor_ti nerio_zym nerio_zym_bito
        nerio_zym_te nerio_zym_ti`,
    },
    {
      bounds: { min: 5, max: 25, step: 0.3, minWarning: 9, maxWarning: 11.1, minError: 8.5, maxError: 11.6 },
      models: "nerio_as_ti nerio_as_xl nerio_as_xl_te nerio_bito",
    },
    {
      bounds: {
        min: 5,
        max: 25,
        step: 0.2,
        minWarning: 10.4,
        maxWarning: 10.8,
        minError: 10.4,
        maxError: 10.8,
      },
      models: "nerio_confort",
    },
    {
      bounds: { min: 5, max: 25, step: 0.3, minWarning: 9, maxWarning: 10.5, minError: 8.5, maxError: 11 },
      models: "nerio_di nerio_di_te nerio_di_ti",
    },
    {
      bounds: { min: 5, max: 25, step: 0.5, minWarning: 8.5, maxWarning: 11, minError: 8, maxError: 11.5 },
      models: "nerio_ds nerio_ds_te",
    },
    {
      bounds: { min: 5, max: 25, step: 0.1, minWarning: 8.8, maxWarning: 12, minError: 8.8, maxError: 12 },
      models: "nerio_individuelle",
    },
    {
      bounds: { min: 5, max: 25, step: 0.1, minWarning: 9.3, maxWarning: 9.3, minError: 8.8, maxError: 9.8 },
      models: "nerio_k nerio_k_te nerio_k_ti",
    },
    {
      bounds: { min: 5, max: 25, step: 0.1, minWarning: 8, maxWarning: 8, minError: 7.5, maxError: 8.5 },
      models: "wolde wolde_te wolde_ti",
    },
    {
      bounds: { min: 13.8, max: 14.8, step: 0.5 },
      models: "sovra_s sovra_t zymora_silicone zymora_silicone_toric",
    },
    {
      bounds: { min: 13.8, max: 14.6, step: 0.4 },
      models: "ilvo_t ilvo_tt",
    },
    {
      bounds: { min: 14, max: 14.5, step: 0.5 },
      models: `sovra_multifocal_distance sovra_multifocal_near sovra_multifocal_toric_distance
        sovra_multifocal_toric_near`,
    },
  ],
};
