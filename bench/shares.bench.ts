import { execFile, execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { once } from "node:events";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { promisify } from "node:util";
import { expect, test } from "../tests/e2e/support/fixtures";
import { signIn } from "../tests/e2e/support/practice";
import { report, reportAgainstFloor } from "./support/figures";
import { memoryGrowthMiB } from "./support/memory";

const CHUNK_BYTES = 4 * 2 ** 20;
const CHUNKS = 75;

async function elapsedMs(act: () => unknown): Promise<number> {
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
  const [chunkPath, video] = [join(app.home, "chunk"), join(app.dataDir, "attachments", "film.mp4")];
  mkdirSync(join(app.dataDir, "attachments"), { recursive: true });
  writeFileSync(chunkPath, chunk);
  writeFileSync(video, Buffer.concat(Array(CHUNKS).fill(chunk)));

  async function measure(name: string, act: () => Promise<unknown>, floor: () => unknown) {
    let ms = 0;
    const growth = await memoryGrowthMiB(app, async () => {
      ms = await elapsedMs(act);
    });
    reportAgainstFloor(`share: ${name} 300 MiB`, ms, await elapsedMs(floor), 1.5);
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
    chunkPath,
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
