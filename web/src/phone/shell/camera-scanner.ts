import type { PhoneShell } from "./phone-shell";

const LOOK_EVERY_MS = 120;
/** Frames are read at this width at most: enough for a code that fills the viewfinder. */
const READ_WIDTH = 800;

const openCamera = () => navigator.mediaDevices.getUserMedia({ video: { facingMode: "environment" } });

function closeCamera(stream: MediaStream): void {
  for (const track of stream.getTracks()) track.stop();
}

function currentFrame(video: HTMLVideoElement, canvas: HTMLCanvasElement): ImageData | undefined {
  if (video.videoWidth === 0) return undefined;
  canvas.width = Math.min(READ_WIDTH, video.videoWidth);
  canvas.height = Math.round((canvas.width * video.videoHeight) / video.videoWidth);
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context?.drawImage(video, 0, 0, canvas.width, canvas.height);
  return context?.getImageData(0, 0, canvas.width, canvas.height);
}

async function watchForCode(video: HTMLVideoElement, signal: AbortSignal): Promise<string | null> {
  const { default: decode } = await import("jsqr");
  const canvas = document.createElement("canvas");
  while (!signal.aborted) {
    const frame = currentFrame(video, canvas);
    const text = frame && decode(frame.data, frame.width, frame.height)?.data;
    if (text) return text;
    await new Promise((resolve) => setTimeout(resolve, LOOK_EVERY_MS));
  }
  return null;
}

/** Reads QR codes with the web view's own camera access. */
export function createCameraScanner(): PhoneShell["scanner"] {
  let attempt = new AbortController();
  return {
    async obtainPermission() {
      attempt = new AbortController();
      try {
        closeCamera(await openCamera());
        return true;
      } catch {
        return false;
      }
    },
    async scan() {
      const { signal } = attempt;
      const stream = await openCamera();
      const video = document.body.appendChild(document.createElement("video"));
      Object.assign(video, {
        className: "m-camera",
        srcObject: stream,
        muted: true,
        playsInline: true,
        autoplay: true,
      });
      try {
        return await watchForCode(video, signal);
      } finally {
        video.remove();
        closeCamera(stream);
      }
    },
    cancel: () => attempt.abort(),
  };
}
