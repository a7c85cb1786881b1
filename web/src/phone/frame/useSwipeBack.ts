import { type PointerEvent, useRef } from "react";
import { flushSync } from "react-dom";
import { useLatest } from "@/core/useLatest";
import { feedback } from "../shell/feedback";

export const SLIDE_MS = 320;
const EASING = "cubic-bezier(0.2, 0.8, 0.2, 1)";
const EDGE_PX = 28;
const DECIDING_PX = 8;
/** How far the screen below lies to the left, as a share of the width. */
const PARALLAX = 0.28;
const FAR_ENOUGH = 0.33;
/** In pixels a millisecond. */
const FAST_ENOUGH = 0.45;

interface Swipe {
  pointerId: number;
  startX: number;
  startY: number;
  width: number;
  /** The top screen, then the one below. */
  screens: HTMLElement[];
  following: boolean;
  shift: number;
  speed: number;
  time: number;
}

const transformsAt = (shift: number, width: number) =>
  [shift, -PARALLAX * (width - shift)].map((x) => `translateX(${x}px)`);

/** Handlers for a stack whose children are its screens: a finger drawn from the left edge takes child `top` away. */
export function useSwipeBack(top: number, onBack: () => void) {
  const swipe = useRef<Swipe | null>(null);
  const settling = useRef(false);
  const latest = useLatest({ top, onBack });

  async function settle({ screens, width }: Swipe, back: boolean) {
    const targets = transformsAt(back ? width : 0, width);
    const slides = screens.map((screen, index) =>
      screen.animate({ transform: targets[index] }, { duration: SLIDE_MS, easing: EASING, fill: "forwards" }),
    );
    if (back) feedback.impact();
    settling.current = true;
    await Promise.allSettled(slides.map((slide) => slide.finished));
    settling.current = false;
    if (back && latest.current.top === top) flushSync(latest.current.onBack);
    for (const screen of screens) screen.removeAttribute("style");
    for (const slide of slides) slide.cancel();
  }

  function end(event: PointerEvent) {
    const gesture = swipe.current;
    if (gesture?.pointerId !== event.pointerId) return;
    swipe.current = null;
    const enough = gesture.shift > FAR_ENOUGH * gesture.width || gesture.speed > FAST_ENOUGH;
    if (gesture.following) settle(gesture, enough && event.type === "pointerup");
  }

  return {
    onPointerDown({ currentTarget: stack, ...event }: PointerEvent<HTMLElement>) {
      const { left, width } = stack.getBoundingClientRect();
      const screens = [top, top - 1].map((index) => stack.children[index] as HTMLElement);
      // React also brings here what happens in a dialog that a screen has opened.
      const onScreen = screens[0].contains(event.target as Node);
      if (top === 0 || event.pointerType === "mouse" || event.clientX - left > EDGE_PX) return;
      if (!onScreen || swipe.current || settling.current) return;
      const { pointerId, clientX: startX, clientY: startY, timeStamp: time } = event;
      swipe.current = {
        pointerId,
        startX,
        startY,
        width,
        screens,
        following: false,
        shift: 0,
        speed: 0,
        time,
      };
    },
    onPointerMove(event: PointerEvent) {
      const gesture = swipe.current;
      if (gesture?.pointerId !== event.pointerId) return;
      const [dx, dy] = [event.clientX - gesture.startX, Math.abs(event.clientY - gesture.startY)];
      if (!gesture.following) {
        if (Math.max(Math.abs(dx), dy) < DECIDING_PX) return;
        gesture.following = dx > dy;
        if (!gesture.following) return end(event);
      }
      const shift = Math.max(0, dx);
      gesture.speed = (shift - gesture.shift) / Math.max(1, event.timeStamp - gesture.time);
      gesture.shift = shift;
      gesture.time = event.timeStamp;
      for (const [index, transform] of transformsAt(shift, gesture.width).entries()) {
        Object.assign(gesture.screens[index].style, { transform, transition: "none" });
      }
    },
    onPointerUp: end,
    onPointerCancel: end,
  };
}
