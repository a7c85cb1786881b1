import { join } from "node:path";
import { expect, test } from "./support/fixtures";
import { OPTICIAN, SOFT_WEARER, signIn } from "./support/practice";
import { builtProgram } from "./support/processes";

const note = { fileId: SOFT_WEARER.fileId, content: "Revoir en mars", author: "Camille", privateNote: false };

test("the services outlive a killed window, and fail as they are told", async ({ app, sandbox }) => {
  await signIn(app);
  await sandbox.inject({ method: "POST", path: "/files/*/notes", hold: true });
  app.call("add_note", note).catch(() => {});
  await expect
    .poll(() => sandbox.requests("POST", "/files/*/notes"))
    .toMatchObject([{ json: { content: note.content } }]);
  await app.process.kill();

  await sandbox.setOffline(true);
  await expect(signIn(app)).rejects.toThrow("injoignable");
  await sandbox.setOffline(false);
  await signIn(app);
  expect(await app.call("sync_pending_notes")).toMatchObject({ left: 0 });
  const { notes } = await sandbox.state();
  expect(Object.values(notes).filter(({ file }) => file === note.fileId)).toHaveLength(1);
});

test("the demonstration prints its sign-in, offers exams, and keeps what its platform was sent", async ({
  app,
}) => {
  app.program = builtProgram("veltra-sandbox");
  await signIn(app);
  expect(app.process.output).toContain(OPTICIAN.username);
  const scan = await app.call<{ groups: { topographer: string; is_complete: boolean }[] }>("scan_folder", {
    path: join(app.home, "veltra-sandbox/Desktop"),
  });
  const complete = scan.groups.filter((group) => group.is_complete);
  // Every topographer of the settings; the Easygraph sample counts under the Keratograph.
  expect(new Set(complete.map((group) => group.topographer)).size).toBe(18);
  await app.call("add_note", note);
  await app.process.kill();

  await signIn(app);
  expect(await app.call("get_file_details", { fileId: note.fileId })).toMatchObject({
    notes: [{ content: note.content, local: false }],
    warnings: [],
  });
});

test("the phone's demonstration can be the first to start in a home folder", async ({ phone }) => {
  phone.program = builtProgram("veltra-sandbox");
  await phone.start(["--phone"]);
  expect(await phone.call("orvane_login", { ...OPTICIAN, remember: false })).toMatchObject({ success: true });
});
