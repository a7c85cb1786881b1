import { execFile, execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { once } from "node:events";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { promisify } from "node:util";
import { expect, test } from "../tests/e2e/support/fixtures";
import { signIn } from "../tests/e2e/support/practice";
import { report, reportAgainstFloor } from "./support/figures";
import { memoryGrowthMiB } from "./support/memory";
import { median } from "./support/timing";

const CHUNK_BYTES = 4 * 2 ** 20;
const CHUNKS = 75;
/** Each figure and its floor are the medians of this many runs, taken in turn. */
const RUNS = 5;

/**
 * Starts once what earlier steps wrote is on the disk: 300 MiB still being written out would slow whichever
 * step came next, the program's or the floor's, by as much as a third.
 */
async function elapsedMs(act: () => unknown): Promise<number> {
  execFileSync("sync");
  const start = performance.now();
  await act();
  return performance.now() - start;
}

/** Takes chunks and keeps nothing. The sandbox reads too slowly to tell a fast sender from a slow one. */
async function startSink(): Promise<string> {
  const server = createServer((request, response) => {
    const received = Number(request.url?.split("offset=")[1]) + Number(request.headers["content-length"]);
    const answer = JSON.stringify({ received, complete: received === CHUNKS * CHUNK_BYTES });
    request.resume().on("end", () => response.end(answer));
  });
  await once(server.listen(0, "127.0.0.1").unref(), "listening");
  return `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
}

test("a video of 300 MiB", async ({ app }) => {
  const sink = await startSink();
  app.env.SHARES_API_URL = sink;
  await signIn(app);
  const chunk = randomBytes(CHUNK_BYTES);
  chunk.write("\0\0\0\x18ftypisom\0\0\0\0isommp42");
  const video = join(app.dataDir, "attachments", "film.mp4");
  // One file a chunk, so that the floor reads as many bytes from the file cache as the program does.
  const chunkPaths = Array.from({ length: CHUNKS }, (_, at) => join(app.home, `chunk${at}`));
  mkdirSync(join(app.dataDir, "attachments"), { recursive: true });
  for (const path of chunkPaths) writeFileSync(path, chunk);
  writeFileSync(video, Buffer.concat(Array(CHUNKS).fill(chunk)));

  /** The memory figure is the highest peak of the program's runs. */
  async function measure(name: string, act: () => Promise<unknown>, floor: () => unknown) {
    const [times, floors]: number[][] = [[], []];
    const growth = await memoryGrowthMiB(app, async () => {
      for (let run = 0; run < RUNS; run++) {
        times.push(await elapsedMs(act));
        floors.push(await elapsedMs(floor));
        // Each run writes its copies anew, as the first did.
        await app.call("clear_share_outbox");
        rmSync(join(app.home, "copy"), { force: true });
      }
    });
    reportAgainstFloor(`share: ${name} 300 MiB`, median(times), median(floors), 1.5);
    report(`share: memory to ${name} 300 MiB`, growth, 32, "MiB");
  }

  await measure(
    "prepare",
    async () => {
      expect(await app.call("prepare_share_attachment", { filePath: video })).toMatchObject({
        success: true,
      });
    },
    () => {
      execFileSync("cp", ["--reflink=never", video, join(app.home, "copy")]);
      execFileSync("openssl", ["dgst", "-sha256", video]);
    },
  );

  const curlUploads = Array.from({ length: CHUNKS }, (_, at) => [
    "--upload-file",
    chunkPaths[at],
    `${sink}/shares/s1/files/film?offset=${at * CHUNK_BYTES}`,
  ]);
  await measure(
    "upload",
    async () => {
      const reply = await app.call("upload_share_file", { shareId: "s1", clientId: "film", path: video });
      expect(reply).toEqual({ success: true });
    },
    () => promisify(execFile)("curl", ["-sf", "--noproxy", "*", "-H", "Expect:", ...curlUploads.flat()]),
  );
});
