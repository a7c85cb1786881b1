import type { ModelRows } from "./rows";

export const SOFT_ROWS: ModelRows = {
  ilvo_t: {
    label: "DODEV",
    main: ["baseCurve", "sphere", "totalDiameter", "addition"],
  },
  ilvo_tt: {
    label: "DOREVA",
    main: ["baseCurve", "sphere", "totalDiameter", "cylinder", "cylinderAxis", "addition"],
  },
  sovra_multifocal_distance: {
    label: "SOVRA Multifocal Distance",
    main: ["baseCurve", "sphere", "totalDiameter", "addition"],
  },
  sovra_multifocal_near: {
    label: "SOVRA Multifocal Near",
    main: ["baseCurve", "sphere", "totalDiameter", "addition"],
  },
  sovra_multifocal_toric_distance: {
    label: "SOVRA Multifocal Toric Distance",
    main: ["baseCurve", "sphere", "totalDiameter", "cylinder", "cylinderAxis", "addition"],
  },
  sovra_multifocal_toric_near: {
    label: "SOVRA Multifocal Toric Near",
    main: ["baseCurve", "sphere", "totalDiameter", "cylinder", "cylinderAxis", "addition"],
  },
  sovra_s: {
    label: "SOVRA S",
    main: ["baseCurve", "sphere", "totalDiameter"],
  },
  sovra_t: {
    label: "SOVRA T",
    main: ["baseCurve", "sphere", "totalDiameter", "cylinder", "cylinderAxis"],
  },
  zymora_silicone: {
    label: "Zymora Silicone",
    main: ["baseCurve", "sphere", "totalDiameter"],
    secondary: ["gradientComplement"],
    staff: ["gradientEndComplement", "centreThicknessComplement", "stabilizedFrontOpticalZoneDiameter"],
  },
  zymora_silicone_toric: {
    label: "Zymora Silicone Toric",
    main: ["baseCurve", "sphere", "totalDiameter", "cylinder", "cylinderAxis"],
    secondary: ["gradientComplement"],
    staff: ["gradientEndComplement", "centreThicknessComplement", "stabilizedFrontOpticalZoneDiameter"],
  },
};
