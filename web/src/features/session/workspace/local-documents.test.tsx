import { expect, test } from "vitest";
import { orvane_login } from "@/core/commands/auth";
import { installFakeCore } from "@/core/testing";
import { LocalDocuments } from "./local-documents";

/** A store of one local file; `holdNextWrite` keeps the next write's answer back until `release`. */
function oneLocalFile() {
  const stored = { sourceFileId: "f-camille" };
  let holding: Promise<void> | null = null;
  let release = () => {};
  let writing = () => {};
  const core = installFakeCore({
    orvane_login: () => ({ success: true }),
    get_local_file: () => ({
      success: true,
      file: { kind: null, createdAt: "2024-01-01", data: { ...stored } },
    }),
    async update_local_file({ data }) {
      Object.assign(stored, data);
      writing();
      await holding;
      return { success: true };
    },
  });
  const documents = new LocalDocuments({ onWritten: () => {} });
  const startsFrom: (string | null | undefined)[] = [];
  const write = (sourceFileId: string) =>
    documents.rewrite("l1", ({ data }) => {
      startsFrom.push(data.sourceFileId);
      return { sourceFileId };
    });
  /** Resolves once the held write has reached the store. */
  const holdNextWrite = () => {
    holding = new Promise((resolve) => {
      release = () => {
        holding = null;
        resolve();
      };
    });
    return new Promise<void>((resolve) => {
      writing = resolve;
    });
  };
  return { core, stored, write, startsFrom, holdNextWrite, release: () => release() };
}

test("a burst of writes reads the file once, and another account's sign-in reads it again from the store", async () => {
  const { core, stored, write, startsFrom } = oneLocalFile();
  await orvane_login("camille", "sandbox", false);
  await write("f-written");
  await write("f-written-again");
  expect(core.argsOf("get_local_file")).toHaveLength(1);
  // What the store holds now, as another account would find it.
  stored.sourceFileId = "f-etienne";
  await orvane_login("etienne", "sandbox", false);
  await write("f-etienne-2");
  expect(startsFrom).toEqual(["f-camille", "f-written", "f-etienne"]);
  expect(core.argsOf("get_local_file")).toHaveLength(2);
});

test("a write answered after another account has signed in is not kept for the next", async () => {
  const { core, stored, write, startsFrom, holdNextWrite, release } = oneLocalFile();
  await orvane_login("camille", "sandbox", false);
  const reached = holdNextWrite();
  const late = write("f-written");
  await reached;
  await orvane_login("etienne", "sandbox", false);
  release();
  await late;
  stored.sourceFileId = "f-etienne";
  await write("f-etienne-2");
  expect(startsFrom).toEqual(["f-camille", "f-etienne"]);
  expect(core.argsOf("get_local_file")).toHaveLength(2);
});
