import { ImageOff } from "lucide-react";
import { type MouseEvent, type PointerEvent, useRef } from "react";
import { confine, cssFilter, type PhotoItem, type PhotoView, type Zoom, zoomAt } from "@/domain/photos";
import { StoredPhoto } from "../StoredPhoto";
import styles from "./ZoomablePhoto.module.css";

const WHEEL_RATE = 0.0018;
const DOUBLE_PRESS_SCALE = 2.5;

interface ZoomablePhotoProps extends PhotoView {
  item: PhotoItem;
  onZoom: (zoom: Zoom) => void;
}

export function ZoomablePhoto({ item, zoom, adjustments, onZoom }: ZoomablePhotoProps) {
  /** During a drag: where the pointer would be if the offsets were zero. */
  const grip = useRef<{ x: number; y: number } | null>(null);

  function scaleTo(scale: number, event: MouseEvent) {
    const frame = event.currentTarget.getBoundingClientRect();
    const point = {
      x: event.clientX - frame.left - frame.width / 2,
      y: event.clientY - frame.top - frame.height / 2,
    };
    onZoom(zoomAt(zoom, scale, point, frame));
  }

  function grab(event: PointerEvent) {
    if (zoom.s === 1 || event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    grip.current = { x: event.clientX - zoom.x, y: event.clientY - zoom.y };
  }

  function pan(event: PointerEvent) {
    if (!grip.current) return;
    const moved = { s: zoom.s, x: event.clientX - grip.current.x, y: event.clientY - grip.current.y };
    onZoom(confine(moved, event.currentTarget.getBoundingClientRect()));
  }

  function release() {
    grip.current = null;
  }

  return (
    <figure
      className={styles.frame}
      data-zoomed={zoom.s > 1}
      onWheel={(event) => scaleTo(zoom.s * Math.exp(-WHEEL_RATE * event.deltaY), event)}
      onDoubleClick={(event) => scaleTo(zoom.s > 1 ? 1 : DOUBLE_PRESS_SCALE, event)}
      onPointerDown={grab}
      onPointerMove={pan}
      onPointerUp={release}
      onPointerCancel={release}
    >
      <StoredPhoto
        path={item.filePath}
        alt={item.label}
        style={{
          transform: `translate(${zoom.x}px, ${zoom.y}px) scale(${zoom.s})`,
          filter: cssFilter(adjustments),
        }}
        unreadable={
          <>
            <ImageOff size={20} />
            Image illisible
          </>
        }
      />
    </figure>
  );
}
