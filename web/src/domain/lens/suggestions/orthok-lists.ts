/** Ranked lists of blank-separated model keys. Each spherical model is followed by its toric twin. */
export const ORTHOK_LISTS = {
  CompleteList:
    "vmxm vmxt vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxh vmxht vmxm_near vodo_near vmxh_near vmxht_near",
  ListVMXM: "vmxm vmxt",
  ListVMXH: "vmxh vmxht",
  List_VMXMNear_VMXM: "vmxm_near vodo_near vmxm vmxt",
  List_VMXM_VMXDuruzuzodo: "vmxm vmxt vmx_duruzuzodo_sph vmx_duruzuzodo_te",
  List_VMXDuruzuzodo_VMXM: "vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxm vmxt",
  List_VMXHNear_VMXH: "vmxh_near vmxht_near vmxh vmxht",
  List_VMXH_VMXHNear: "vmxh vmxht vmxh_near vmxht_near",
  List_VMXM_VMXMNear: "vmxm vmxt vmxm_near vodo_near",
  List_VMXMNear_VMXM_VMXDuruzuzodo: "vmxm_near vodo_near vmxm vmxt vmx_duruzuzodo_sph vmx_duruzuzodo_te",
  List_VMXDuruzuzodo_VMXM_VMXH: "vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxm vmxt vmxh vmxht",
  List_VMXH_VMXM_VMXDuruzuzodo: "vmxh vmxht vmxm vmxt vmx_duruzuzodo_sph vmx_duruzuzodo_te",
  List_VMXM_VMXDuruzuzodo_VMXH: "vmxm vmxt vmx_duruzuzodo_sph vmx_duruzuzodo_te vmxh vmxht",
};
