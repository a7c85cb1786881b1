import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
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

test("a video of 300 MiB", async ({ app, sandbox }) => {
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
    await sandbox.clearRequests();
    reportAgainstFloor(`share: ${name} 300 MiB`, ms, await elapsedMs(floor), 1.5);
    report(`share: memory to ${name} 300 MiB`, growth, 32, "MiB");
  }

  let prepared = {};
  await measure(
    "prepare",
    async () => {
      prepared = await app.call("prepare_share_attachment", { filePath: video });
    },
    () => {
      execFileSync("cp", ["--reflink=never", video, join(app.home, "copy")]);
      execFileSync("openssl", ["dgst", "-sha256", video]);
    },
  );

  async function announce(clientId: string): Promise<string> {
    const files = [{ ...prepared, clientId: "film", consultationId: "c1", kind: "video" }];
    const share = { clientId, wearer: { label: "L. B." }, message: "?", consultations: [{}], files };
    return (await app.call<{ share: { id: string } }>("create_share", { share })).share.id;
  }
  const [ours, theirs] = [await announce("ours"), await announce("theirs")];
  const [{ headers }] = await sandbox.requests("POST", "/support/shares");
  const curlHeaders = [
    `Authorization: ${headers.authorization}`,
    "Content-Type: application/octet-stream",
    "Expect:",
  ];
  const curlUploads = Array.from({ length: CHUNKS }, (_, at) => [
    "--upload-file",
    chunkPath,
    `${sandbox.services.shares_base}/shares/${theirs}/files/film?offset=${at * CHUNK_BYTES}`,
  ]);
  await measure(
    "upload",
    async () => {
      const reply = await app.call("upload_share_file", { shareId: ours, clientId: "film", path: video });
      expect(reply).toEqual({ success: true });
    },
    () =>
      execFileSync("curl", [
        "-sf",
        "--noproxy",
        "*",
        ...curlHeaders.flatMap((line) => ["-H", line]),
        ...curlUploads.flat(),
      ]),
  );
});
