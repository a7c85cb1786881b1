import type { BoundsRows } from "./rows";

export const RADIUS_BOUNDS: BoundsRows = {
  kParameter: [
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.4, minError: 6.7, maxError: 8.9 },
      models: `vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxh vmxh_near vmxht vmxht_near vmxm vmxm_near vmxt
        vodo_near`,
    },
  ],
  steepKParameter: [
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.4, minError: 6.7, maxError: 8.9 },
      models: "vmx_duruzuzodo_te vmxht vmxht_near vmxt vodo_near",
    },
  ],
  pParameter: [
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.4, minError: 6.7, maxError: 8.9 },
      models: `vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxh vmxh_near vmxht vmxht_near vmxm vmxm_near vmxt
        vodo_near`,
    },
  ],
  steepPParameter: [
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.4, minError: 6.7, maxError: 8.9 },
      models: "vmx_duruzuzodo_te vmxht vmxht_near vmxt vodo_near",
    },
  ],
  baseCurve: [
    {
      bounds: { min: 3, max: 15, step: 0.1, minWarning: 7.2, maxWarning: 8.6, minError: 6.9, maxError: 8.9 },
      models: `jubra_comfort3_plimo jubra_comfort_plimo jubra_comfort_plimo_te jubra_excel3_as
        jubra_excel3_as_te plimo plimo_te sanvel_brevik wetrix`,
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.6, minError: 6.9, maxError: 8.9 },
      models: `falore_flex falore_flex_dt falore_flex_te ilvo_flex ilvo_flex_dt ilvo_flex_te ilvo_flex_ti
        jubra_comfort3_fb jubra_comfort_fb jubra_comfort_fb_te jubra_comfort_ti jubra_excel3_ds
        jubra_excel3_ds_te jubra_excel_as jubra_excel_as_te jubra_excel_ds jubra_excel_ds_te
        jubra_excel_ti kymo kymo_bito kymo_dt kymo_te kymo_ti nerio_as_dt nerio_as_ti nerio_as_xl
        nerio_as_xl_te nerio_bito nerio_ds nerio_ds_te nerio_vantor nerio_vantor_bito
        nerio_vantor_te nerio_vantor_ti nerio_zym nerio_zym_bito nerio_zym_te nerio_zym_ti
        sanvel_hybride solance_prog_as solance_prog_as_te solance_prog_bito solance_prog_ds
        solance_prog_ds_te solance_prog_ti`,
    },
    {
      bounds: { min: 6.8, max: 9.3, step: 0.05, minWarning: 7, maxWarning: 8.4, maxError: 8.4 },
      models: "torvek torvek_te torvek_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 5, maxWarning: 7.6, minError: 4.7, maxError: 7.9 },
      models: "kymok kymok_dt kymok_te kymok_ti wolde wolde_te wolde_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 6.5, maxWarning: 8.8, minError: 6.5, maxError: 8.8 },
      models: "nerio_classique",
    },
    {
      bounds: { min: 3, max: 15, step: 0.1, minWarning: 7.2, maxWarning: 8.5, minError: 7.2, maxError: 8.5 },
      models: "nerio_confort",
    },
    {
      bounds: {
        min: 3,
        max: 15,
        step: 0.05,
        minWarning: 7.2,
        maxWarning: 10.2,
        minError: 6.9,
        maxError: 10.5,
      },
      models: "nerio_di nerio_di_te nerio_di_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7, maxWarning: 9, minError: 7, maxError: 9 },
      models: "nerio_individuelle",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 6.5, maxWarning: 8, minError: 6.2, maxError: 8.3 },
      models: "nerio_k nerio_k_te nerio_k_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 6, maxWarning: 8, minError: 5.7, maxError: 8.3 },
      models: "fenza fenza_dt fenza_te fenza_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.3, minWarning: 7.5, maxWarning: 9.6, minError: 7.2, maxError: 9.9 },
      models: "sovra_s sovra_t zymora_silicone zymora_silicone_toric",
    },
    {
      bounds: { min: 3, max: 15, step: 0.3, minWarning: 7.7, maxWarning: 9.8, minError: 7.4, maxError: 10.1 },
      models: "ilvo_t ilvo_tt",
    },
    {
      bounds: { min: 3, max: 15, step: 0.3, minWarning: 8.1, maxWarning: 9.3, minError: 7.8, maxError: 9.6 },
      models: `sovra_multifocal_distance sovra_multifocal_near sovra_multifocal_toric_distance
        sovra_multifocal_toric_near`,
    },
  ],
  steepBaseCurve: [
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 7.2, maxWarning: 8.6, minError: 6.9, maxError: 8.9 },
      models: `ilvo_flex_ti jubra_comfort_ti jubra_excel_ti kymo_bito kymo_ti nerio_as_ti nerio_bito
        nerio_vantor_bito nerio_vantor_ti nerio_zym_bito nerio_zym_ti solance_prog_bito
        solance_prog_ti`,
    },
    {
      bounds: { min: 6.8, max: 9.3, step: 0.05, minWarning: 7, maxWarning: 8.4, maxError: 8.4 },
      models: "torvek_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 5, maxWarning: 7.6, minError: 4.7, maxError: 7.9 },
      models: "kymok_ti wolde_ti",
    },
    {
      bounds: {
        min: 3,
        max: 15,
        step: 0.05,
        minWarning: 7.2,
        maxWarning: 10.2,
        minError: 6.9,
        maxError: 10.5,
      },
      models: "nerio_di_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 6.5, maxWarning: 8, minError: 6.2, maxError: 8.3 },
      models: "nerio_k_ti",
    },
    {
      bounds: { min: 3, max: 15, step: 0.05, minWarning: 6, maxWarning: 8, minError: 5.7, maxError: 8.3 },
      models: "fenza_ti",
    },
  ],
};
