import { useMemo } from "react";
import { errorText } from "@/core/invoke";
import { copyText, openWebPage } from "@/core/shell";
import { useProgram } from "@/core/useProgram";
import { catalogueLink, type OrderSheet, sheetText } from "@/domain/orders";
import { useNotify } from "@/ui/Toasts";

export interface OrderSite {
  /** The site's name in a sentence. */
  host: string;
  openCatalogue(model: string): void;
  /** Copies a sheet and says so, with `hint` for what to do next. */
  copySheet(sheet: OrderSheet, hint: string): void;
}

/** The maker's ordering site. */
export function useOrderSite(): OrderSite {
  const notify = useNotify();
  const address = useProgram()?.orderSite ?? "";
  return useMemo(
    () => ({
      host: address.replace(/^\w+:\/\/([^/]*).*/, "$1") || "le site de commande",
      openCatalogue: (model) =>
        void openWebPage(catalogueLink(address, model)).catch((error) =>
          notify("error", "Ouverture impossible", errorText(error)),
        ),
      copySheet: (sheet, hint) =>
        void copyText(sheetText(sheet)).then(
          () => notify("success", "Bon de commande copié", hint),
          () => notify("error", "Copie impossible"),
        ),
    }),
    [address, notify],
  );
}
