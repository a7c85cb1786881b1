import type { BoundsRows } from "./rows";

export const POWER_BOUNDS: BoundsRows = {
  mParameter: [
    {
      bounds: { min: -2, max: 25, step: 0.25, minWarning: 0, maxWarning: 8, minError: -0.5, maxError: 9 },
      models: "vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxm vmxm_near vmxt vodo_near",
    },
  ],
  hParameter: [
    {
      bounds: { min: -2, max: 15, step: 0.25, minWarning: 0, maxWarning: 4, minError: -0.5, maxError: 5 },
      models: "vmxh vmxh_near vmxht vmxht_near",
    },
  ],
  cParameter: [
    {
      bounds: { min: -2, max: 15, step: 0.25, minWarning: 0, maxWarning: 4, minError: -0.5, maxError: 5 },
      models: "vmx_duruzuzodo_te vmxht vmxht_near vmxt vodo_near",
    },
  ],
  addition: [
    {
      bounds: { min: 0, max: 5, step: 0.25, minWarning: 0.5, maxWarning: 3, minError: 0.5, maxError: 4 },
      models: "vmxh_near vmxht_near vmxm_near vodo_near",
    },
    {
      bounds: { min: 0, max: 5, step: 0.25, minWarning: 2.25, maxWarning: 3, maxError: 4 },
      models: `jubra_comfort3_fb jubra_comfort3_plimo jubra_excel3_as jubra_excel3_as_te jubra_excel3_ds
        jubra_excel3_ds_te`,
    },
    {
      bounds: { min: 0, max: 5, step: 0.25, minWarning: 1.5, maxWarning: 3, maxError: 4 },
      models: `jubra_comfort_fb jubra_comfort_fb_te jubra_comfort_plimo jubra_comfort_plimo_te
        jubra_comfort_ti jubra_excel_as jubra_excel_as_te jubra_excel_ds jubra_excel_ds_te
        jubra_excel_ti`,
    },
    {
      bounds: { min: 0, max: 5, step: 0.25, minWarning: 1, maxWarning: 3.5, maxError: 4 },
      models: `solance_prog_as solance_prog_as_te solance_prog_bito solance_prog_ds solance_prog_ds_te
        solance_prog_ti`,
    },
    {
      bounds: { min: 0, max: 5, step: 0.5, minWarning: 1.5, maxWarning: 3, maxError: 4 },
      models: "torvek torvek_te torvek_ti",
    },
    {
      bounds: { min: 1.75, max: 3.25, step: 0.75 },
      models: `sovra_multifocal_distance sovra_multifocal_near sovra_multifocal_toric_distance
        sovra_multifocal_toric_near`,
    },
  ],
  sphere: [
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -25, maxWarning: 25, minError: -28, maxError: 28 },
      models: `falore_flex falore_flex_dt falore_flex_te ilvo_flex ilvo_flex_dt ilvo_flex_te ilvo_flex_ti
        ilvo_t kymo kymo_bito kymo_dt kymo_te kymo_ti nerio_as_dt nerio_ds nerio_ds_te plimo
        plimo_te sanvel_brevik sanvel_hybride wetrix`,
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -15, maxWarning: 10, minError: -18, maxError: 13 },
      models: `jubra_comfort3_fb jubra_comfort3_plimo jubra_comfort_fb jubra_comfort_fb_te
        jubra_comfort_plimo jubra_comfort_plimo_te jubra_comfort_ti jubra_excel3_as
        jubra_excel3_as_te jubra_excel3_ds jubra_excel3_ds_te jubra_excel_as jubra_excel_as_te
        jubra_excel_ds jubra_excel_ds_te jubra_excel_ti solance_prog_as solance_prog_as_te
        solance_prog_bito solance_prog_ds solance_prog_ds_te solance_prog_ti
        sovra_multifocal_distance sovra_multifocal_near sovra_multifocal_toric_distance
        sovra_multifocal_toric_near`,
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -15, maxWarning: 8, minError: -18, maxError: 11 },
      models: "torvek torvek_te torvek_ti",
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -30, maxWarning: 10, minError: -33, maxError: 13 },
      models: `fenza fenza_dt fenza_te fenza_ti kymok kymok_dt kymok_te kymok_ti nerio_di nerio_di_te
        nerio_di_ti nerio_k nerio_k_te nerio_k_ti wolde wolde_te wolde_ti`,
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -20, maxWarning: 0, minError: -23, maxError: 3 },
      models: "nerio_zym nerio_zym_bito nerio_zym_te nerio_zym_ti",
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -30, maxWarning: 30, minError: -33, maxError: 33 },
      models: `nerio_as_ti nerio_as_xl nerio_as_xl_te nerio_bito nerio_vantor nerio_vantor_bito
        nerio_vantor_te`,
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -20, maxWarning: 20, minError: -23, maxError: 23 },
      models: "ilvo_tt nerio_classique nerio_individuelle sovra_s sovra_t",
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -12, maxWarning: 10, minError: -15, maxError: 13 },
      models: "nerio_confort",
    },
    {
      bounds: { min: -60, max: 60, step: 0.25, minWarning: -30, maxWarning: 20, minError: -33, maxError: 23 },
      models: "nerio_vantor_ti",
    },
    {
      bounds: {
        min: -60,
        max: 60,
        step: 0.25,
        minWarning: -15,
        maxWarning: -0.25,
        minError: -18,
        maxError: 2.75,
      },
      models: "zymora_silicone zymora_silicone_toric",
    },
  ],
  cylinder: [
    {
      bounds: { min: -20, max: 0, step: 0.25, minWarning: -4, maxWarning: -0.75, minError: -5 },
      models: `fenza_te kymo_te kymok_te nerio_as_xl_te nerio_di_te nerio_ds_te nerio_k_te nerio_vantor_te
        nerio_zym_te plimo_te wolde_te`,
    },
    {
      bounds: { min: -20, max: 0, step: 0.25, minWarning: -2, maxWarning: -0.75, minError: -3 },
      models: `falore_flex_te ilvo_flex_te jubra_comfort_fb_te jubra_comfort_plimo_te jubra_excel3_as_te
        jubra_excel3_ds_te jubra_excel_as_te jubra_excel_ds_te solance_prog_as_te solance_prog_ds_te`,
    },
    {
      bounds: { min: -20, max: 0, step: 0.25, minWarning: -2, maxWarning: -0.5, minError: -3 },
      models: "kymo_bito nerio_bito nerio_vantor_bito nerio_zym_bito solance_prog_bito",
    },
    {
      bounds: {
        min: -20,
        max: 0,
        step: 0.25,
        minWarning: -2,
        maxWarning: -0.75,
        minError: -2,
        maxError: -0.75,
      },
      models: "torvek_te",
    },
    {
      bounds: {
        min: -20,
        max: 0,
        step: 0.25,
        minWarning: -6,
        maxWarning: -0.75,
        minError: -7,
        maxError: -0.75,
      },
      models: "sovra_t zymora_silicone_toric",
    },
    {
      bounds: {
        min: -20,
        max: 0,
        step: 0.25,
        minWarning: -5.5,
        maxWarning: -0.75,
        minError: -6.5,
        maxError: -0.75,
      },
      models: "ilvo_tt",
    },
    {
      bounds: {
        min: -20,
        max: 0,
        step: 0.25,
        minWarning: -4,
        maxWarning: -0.75,
        minError: -5,
        maxError: -0.75,
      },
      models: "sovra_multifocal_toric_distance sovra_multifocal_toric_near",
    },
  ],
  cylinderAxis: [
    {
      bounds: { min: 0, max: 180, step: 5 },
      models: `falore_flex_te fenza_te ilvo_flex_te jubra_comfort_fb_te jubra_comfort_plimo_te
        jubra_excel3_as_te jubra_excel3_ds_te jubra_excel_as_te jubra_excel_ds_te kymo_bito kymo_te
        kymok_te nerio_as_xl_te nerio_bito nerio_di_te nerio_ds_te nerio_k_te nerio_vantor_bito
        nerio_vantor_te nerio_zym_bito nerio_zym_te plimo_te solance_prog_as_te solance_prog_bito
        solance_prog_ds_te torvek_te wolde_te`,
    },
  ],
  cornealAxis: [
    {
      bounds: { min: 0, max: 180, step: 5 },
      models: `jubra_comfort_ti jubra_excel_ti kymo_bito nerio_bito nerio_vantor_bito nerio_zym_bito
        solance_prog_bito solance_prog_ti`,
    },
  ],
};
