import { Check, Palette } from "lucide-react";
import { useState } from "react";
import { Popover } from "@/ui/Popover";
import { THEMES, useTheme } from "@/ui/theme";
import styles from "./Popovers.module.css";
import { SidebarButton } from "./SidebarButton";

const TITLE = "Couleur de l'interface";

export function ThemePicker() {
  const [current, choose] = useTheme();
  const [open, setOpen] = useState(false);
  return (
    <Popover
      title={TITLE}
      side="right"
      align="end"
      open={open}
      onOpenChange={setOpen}
      trigger={<SidebarButton icon={Palette} label={TITLE} title={TITLE} />}
    >
      {THEMES.map((theme) => (
        <button
          key={theme.id}
          type="button"
          className={styles.row}
          title={theme.label}
          aria-pressed={theme === current}
          onClick={() => {
            choose(theme);
            setOpen(false);
          }}
        >
          <span className={styles.swatch} style={{ background: theme.color }}>
            {theme === current && <Check size={14} strokeWidth={2.6} />}
          </span>
          {theme.label}
        </button>
      ))}
    </Popover>
  );
}
