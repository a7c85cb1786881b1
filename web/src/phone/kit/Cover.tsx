import type { ReactNode } from "react";
import { cx } from "@/ui/cx";
import { Modal } from "@/ui/Modal";

interface CoverProps {
  label: string;
  className: string;
  onClose: () => void;
  children: ReactNode;
}

/** A dark dialog over the whole app. */
export const Cover = ({ label, className, ...modal }: CoverProps) => (
  <Modal
    aria-label={label}
    backdropClassName="m-backdrop m-backdrop--clear"
    className={cx("m-cover m-dark", className)}
    {...modal}
  />
);
