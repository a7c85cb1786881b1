import { X } from "lucide-react";
import { type ComponentProps, type CSSProperties, type ReactNode, useRef } from "react";
import { SIDES } from "@/domain/side";
import { cx } from "@/ui/cx";
import { Slider as DesktopSlider, type SliderProps } from "@/ui/Slider";
import { feedback } from "../shell/feedback";
import { Spinner } from "./pieces";

interface ButtonProps extends ComponentProps<"button"> {
  variant?: "primary" | "secondary" | "danger";
  /** Shows a spinner, and disables the button. */
  busy?: boolean;
}

export const Button = ({ variant = "secondary", busy, disabled, children, ...button }: ButtonProps) => (
  <button type="button" className={`m-button m-button--${variant}`} disabled={disabled || busy} {...button}>
    {busy && <Spinner />}
    {children}
  </button>
);

export const CloseButton = ({ onClick }: { onClick: () => void }) => (
  <button type="button" className="m-icon-button" aria-label="Fermer" onClick={onClick}>
    <X size={24} />
  </button>
);

/** A small round button; a toggle when `on` is given. */
export function Pill({ on, onClick, ...button }: ComponentProps<"button"> & { on?: boolean }) {
  return (
    <button
      type="button"
      className="m-pill"
      aria-pressed={on}
      {...button}
      onClick={(event) => {
        feedback.tick();
        onClick?.(event);
      }}
    />
  );
}

interface Option<T extends string> {
  value: T;
  label: string;
  disabled?: boolean;
}

export const SIDE_OPTIONS = SIDES.map((side) => ({ value: side, label: side }));

interface SegmentedProps<T extends string> {
  /** Names the group for assistive technology. */
  label: string;
  options: readonly Option<T>[];
  value: T;
  onChange: (value: NoInfer<T>) => void;
}

export function Segmented<T extends string>({ label, options, value, onChange }: SegmentedProps<T>) {
  const thumb = { "--count": options.length, "--at": options.findIndex((option) => option.value === value) };
  function choose(next: T) {
    if (next === value) return;
    feedback.tick();
    onChange(next);
  }
  return (
    <fieldset className="m-seg" aria-label={label} style={thumb as CSSProperties}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={option.value === value}
          disabled={option.disabled}
          onClick={() => choose(option.value)}
        >
          {option.label}
        </button>
      ))}
    </fieldset>
  );
}

export function Slider({ onChange, ...slider }: SliderProps) {
  function move(value: number) {
    feedback.tick();
    onChange(value);
  }
  return (
    <div className={cx("m-slider", slider.signed && "m-slider--zero")}>
      <DesktopSlider {...slider} onChange={move} />
    </div>
  );
}

export interface PhotoPicker {
  openCamera(): void;
  openGallery(): void;
  /** The hidden inputs, to be rendered once. */
  inputs: ReactNode;
}

/** Hands each photo taken or picked to `onPhoto`, in order. */
export function usePhotoPicker(onPhoto: (file: File) => void, { multiple = false } = {}): PhotoPicker {
  const camera = useRef<HTMLInputElement>(null);
  const gallery = useRef<HTMLInputElement>(null);

  function take({ currentTarget: input }: { currentTarget: HTMLInputElement }) {
    const files = [...(input.files ?? [])];
    for (const file of files) onPhoto(file);
    if (files.length > 0) feedback.impact("medium");
    input.value = "";
  }

  return {
    openCamera: () => camera.current?.click(),
    openGallery: () => gallery.current?.click(),
    inputs: (
      <>
        <input ref={camera} hidden type="file" accept="image/*" capture="environment" onChange={take} />
        <input ref={gallery} hidden type="file" accept="image/*" multiple={multiple} onChange={take} />
      </>
    ),
  };
}
