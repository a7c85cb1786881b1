/** Ranked lists of blank-separated model keys, under the names that the platform gives them. */
export const SOFT_LISTS = {
  CompleteList: `zymora_silicone zymora_silicone_toric sovra_s sovra_t ilvo_t ilvo_tt
    sovra_multifocal_near sovra_multifocal_distance sovra_multifocal_toric_near
    sovra_multifocal_toric_distance`,
  ListSovraS: "sovra_s",
  ListZymSovraS: "zymora_silicone sovra_s",
  ListZymSovraSZymTorSovraT: "zymora_silicone sovra_s zymora_silicone_toric sovra_t",
  ListSovraSZym: "sovra_s zymora_silicone",
  ListZymTorSovraTZymSovraS: "zymora_silicone_toric sovra_t zymora_silicone sovra_s",
  ListSovraSZymSovraTZymTor: "sovra_s zymora_silicone sovra_t zymora_silicone_toric",
  ListSovraTZymTorSovrasZym: "sovra_t zymora_silicone_toric sovra_s zymora_silicone",
  ListSovraSSovraT: "sovra_s sovra_t",
  ListSovraTSovraS: "sovra_t sovra_s",
  ListDODEVSovraDisSovraNearDOREVASovraTorDisSovraTorNear: `
    ilvo_t sovra_multifocal_distance sovra_multifocal_near ilvo_tt
    sovra_multifocal_toric_distance sovra_multifocal_toric_near`,
  ListDODEVSovraNearSovraDisDOREVASovraTorNearSovraTorDis: `
    ilvo_t sovra_multifocal_near sovra_multifocal_distance ilvo_tt
    sovra_multifocal_toric_near sovra_multifocal_toric_distance`,
  ListDOREVASovraTorDisSovraTorNearDODEVSovraDisSovraNear: `
    ilvo_tt sovra_multifocal_toric_distance sovra_multifocal_toric_near ilvo_t
    sovra_multifocal_distance sovra_multifocal_near`,
  ListDOREVASovraTorNearSovraTorDisDODEVSovraNearSovraDis: `
    ilvo_tt sovra_multifocal_toric_near sovra_multifocal_toric_distance ilvo_t
    sovra_multifocal_near sovra_multifocal_distance`,
};
