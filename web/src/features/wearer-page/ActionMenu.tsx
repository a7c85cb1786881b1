import { ChevronDown } from "lucide-react";
import { Button, type ButtonProps } from "@/ui/Button";
import { Menu, type MenuEntry } from "@/ui/Menu";

/** A button of an action bar that opens a menu. */
export function ActionMenu({ items, children, ...button }: ButtonProps & { items: readonly MenuEntry[] }) {
  return (
    <Menu items={items}>
      <Button {...button}>
        {children}
        <ChevronDown size={14} />
      </Button>
    </Menu>
  );
}
