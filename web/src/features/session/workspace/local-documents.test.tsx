import { expect, test } from "vitest";
import { orvane_login } from "@/core/commands/auth";
import { installFakeCore } from "@/core/testing";
import { LocalDocuments } from "./local-documents";

test("a burst of writes reads the file once, and another account's sign-in reads it again from the store", async () => {
  const stored = { sourceFileId: "f-camille" };
  const core = installFakeCore({
    orvane_login: () => ({ success: true }),
    get_local_file: () => ({ success: true, file: { kind: null, createdAt: "2024-01-01", data: stored } }),
    update_local_file: () => ({ success: true }),
  });
  const documents = new LocalDocuments({ onWritten: () => {}, onSaveFailed: () => {} });
  const startsFrom: (string | null | undefined)[] = [];
  const write = (sourceFileId: string) =>
    documents.rewrite("l1", ({ data }) => {
      startsFrom.push(data.sourceFileId);
      return { sourceFileId };
    });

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
