import { useEffect, useRef } from "react";
import { roundHalfUp } from "@/domain/numbers";
import { cx } from "./cx";
import styles from "./DottedWaves.module.css";
import { firstScreenPainted } from "./later";

const ROWS = 9;

interface Look {
  position: "top" | "bottom";
  /** Red, green and blue, as in "65, 116, 141". */
  color: string;
  intensity: number;
}

interface Size {
  width: number;
  height: number;
}

function paint(canvas: HTMLCanvasElement, { width, height }: Size, look: Look, phase: number) {
  const { position, color, intensity } = look;
  const pixels = {
    width: Math.round(width * devicePixelRatio),
    height: Math.round(height * devicePixelRatio),
  };
  // A new size clears the canvas, and so does a frame of the animation.
  if (canvas.width !== pixels.width || canvas.height !== pixels.height) Object.assign(canvas, pixels);
  const context = canvas.getContext("2d");
  if (!context) return;
  context.setTransform(devicePixelRatio, 0, 0, devicePixelRatio, 0, 0);
  context.clearRect(0, 0, width, height);
  context.fillStyle = `rgb(${color})`;

  // The dots of one opacity are filled together: none of them overlap, and one fill is far cheaper than many.
  const byOpacity = new Map<number, Path2D>();
  const columns = Math.max(24, Math.floor(width / 10));
  for (let column = 0; column < columns; column++) {
    const along = column / (columns - 1);
    const offset = 2 * (along - 0.5);
    const edge = Math.abs(offset);
    const base = height * (0.5 + 0.2 * offset ** 2) + height * 0.06 * Math.sin(5 * Math.PI * along + phase);

    for (let row = 0; row < ROWS; row++) {
      const fade = row / ROWS;
      const y = base - row * height * 0.075 * (1 + 0.14 * row);
      if (y < -4) break;
      const opacity = intensity * (1 - fade) ** 1.5 * (1 - 0.85 * edge ** 3);
      if (opacity < 0.02) continue;
      const x = along * width + offset * row * 3.2 * (1 + 0.4 * edge);
      const radius = 1.9 * (1 - 0.45 * fade);
      const centre = position === "top" ? y : height - y;
      const alpha = roundHalfUp(opacity, 3);
      const dots = byOpacity.get(alpha) ?? new Path2D();
      byOpacity.set(alpha, dots);
      dots.moveTo(x + radius, centre);
      dots.arc(x, centre, radius, 0, 2 * Math.PI);
    }
  }
  for (const [alpha, dots] of byOpacity) {
    context.globalAlpha = alpha;
    context.fill(dots);
  }
}

export const WHITE_DOTS = "255, 255, 255";

/** A decoration along the top or the bottom of its positioned parent. */
export function DottedWaves({
  position = "top",
  color = "65, 116, 141",
  intensity = 0.55,
  animated = false,
  className,
}: Partial<Look> & { animated?: boolean; className?: string }) {
  const ref = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const canvas = ref.current;
    if (!canvas) return;
    const moving = animated && !matchMedia("(prefers-reduced-motion: reduce)").matches;
    const start = performance.now();
    let frame = 0;
    let size: Size = { width: 0, height: 0 };
    const draw = () => {
      cancelAnimationFrame(frame);
      paint(canvas, size, { position, color, intensity }, moving ? (performance.now() - start) / 2600 : 0);
      if (moving) frame = requestAnimationFrame(draw);
    };
    // The size comes with the observation: reading it from the canvas would lay the page out again, once the
    // canvas before this one has taken its new size.
    const observer = new ResizeObserver(([{ contentRect }]) => {
      size = { width: Math.round(contentRect.width), height: Math.round(contentRect.height) };
      draw();
    });
    // A decoration: the first screen is painted without it, and it comes at the next frame.
    let gone = false;
    firstScreenPainted().then(() => gone || observer.observe(canvas));
    return () => {
      gone = true;
      observer.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [position, color, intensity, animated]);

  return <canvas ref={ref} className={cx(styles.waves, styles[position], className)} />;
}
