type Rules = typeof import("./rules");

let rules: Rules | undefined;
let loading: Promise<void> | undefined;

/** Fetches the intake's rules once. A failed fetch rejects, and is tried again at the next call. */
export function intakeRulesReady(): Promise<void> {
  loading ??= import("./rules").then(
    (loaded) => {
      rules = loaded;
    },
    (error) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}

/**
 * The intake's rules, once `intakeRulesReady` has resolved. The intake dialogs are drawn only then; the
 * operations that other screens start wait for them first.
 */
export function intakeRules(): Rules {
  if (!rules) throw new Error("The intake's rules are used before their code is there");
  return rules;
}
