import { fetchedOnce } from "@/ui/later";
import type { Operations } from "./operations";
import type { Workspace } from "./workspace";

type Table = Record<string, (workspace: Workspace, ...args: unknown[]) => unknown>;

const code = fetchedOnce(() =>
  import("./operations").then(({ OPERATIONS }) => OPERATIONS as unknown as Table),
);

/**
 * Fetches the operations' code once, and resolves when they run at once. A failed fetch rejects, and is tried
 * again at the next call. The sign-in screen is drawn without it: it opens no wearer.
 */
export const sessionOperationsReady = (): Promise<void> => code.ready().then(() => {});

// Known before their code, so that each member of the session is there from the first screen on.
// biome-ignore format: one a line
const NAMES = [
  "closeWearer", "resetSession", "openWearerDetails", "restoreSession",
  "minimizeCurrentWearer", "switchToSession", "unparkWearer", "toggleWorn", "refreshFileNotes",
  "openFileDetails", "loadFileEyes", "loadEyesToTakeOver", "loadTopoPoints", "readTopography",
  "renameFile", "editFittingDate", "editControl",
  "loadLocalFiles", "rewriteLocalFile", "removeLocalFile", "flushSaves",
  "createLocalFollowup", "followupFromFile", "followupFromWorn", "nextControl",
  "saveVevuderData", "createVevuderFile", "createVevuderControl",
  "proposeControlTopos", "importControlTopos", "importControlToposFor", "addFileTopography",
  "saveControlData", "keepOptimWork", "applyOptimisations", "retouchLensParam", "clearRetouches",
  "revertOptimisation", "correctControlledLens", "cancelLensCorrection",
  "editEyeValue", "changeLensDesign", "changeLensMaterial",
  "openLocalCalc", "saveLocalCalc", "openManualLens", "saveManualLens",
  "setShowNotes", "setShowWearerInfo", "setRenamingFileId", "setFreshControl", "setLocalCalc", "setManualLens",
] as const satisfies readonly (keyof Operations)[];

// Fails to compile when an operation is missing from the names.
const everyName: Exclude<keyof Operations, (typeof NAMES)[number]> extends never ? true : never = true;
void everyName;

/** An operation as the screens call it: its answer comes as a promise, since its code may not be there yet. */
export type BoundOperations = {
  [Name in keyof Operations]: (
    ...args: Parameters<Operations[Name]>
  ) => Promise<Awaited<ReturnType<Operations[Name]>>>;
};

/** Runs at once, and answers a promise whatever it does: one that throws rejects. */
function answered(operation: () => unknown): Promise<unknown> {
  try {
    return Promise.resolve(operation());
  } catch (error) {
    return Promise.reject(error);
  }
}

/**
 * Every operation, without its first argument. The functions never change, and report their own failures.
 * One called once the code is there runs at once; one called before runs when the code comes.
 */
export const bindOperations = (workspace: Workspace): BoundOperations =>
  Object.fromEntries(
    NAMES.map((name) => [
      name,
      (...args: unknown[]) => {
        const table = code.current;
        return table
          ? answered(() => table[name](workspace, ...args))
          : code.ready().then((loaded) => loaded[name](workspace, ...args));
      },
    ]),
  ) as unknown as BoundOperations;
