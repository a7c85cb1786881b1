// Paints thumbnails of topographies off the page's thread: the points come as the page read them, and the pixels
// go back without being copied, with the range they were painted on.
import { curvatureRange } from "@/domain/topography";
import { paintThumbnail, type ThumbnailJob, type ThumbnailPainted } from "./thumbnail";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<ThumbnailJob>) => void) | null;
  postMessage(painted: ThumbnailPainted, transfer: Transferable[]): void;
};

scope.onmessage = ({ data: { job, points, at, range } }) => {
  const painted = range ?? curvatureRange(points);
  const colours = paintThumbnail(points, at, painted);
  scope.postMessage({ job, range: painted, colours }, [colours.buffer]);
};
