import { formatNumber } from "@/domain/numbers";
import type { InternalAstigmatism } from "./keratometry-checks";

export const astigmatismText = ({ cylinder, axis }: InternalAstigmatism): string =>
  Math.abs(cylinder) < 0.005 || axis === null ? formatNumber(0) : `${formatNumber(cylinder)} à ${axis}°`;

export const astigmatismTitle = (name: string, { alert }: InternalAstigmatism): string =>
  `${name} : cylindre de la réfraction ramené au plan cornéen, moins l'astigmatisme cornéen (calcul Orvane)${
    alert ? ". 1,00 D ou plus : en rouge" : ""
  }`;
