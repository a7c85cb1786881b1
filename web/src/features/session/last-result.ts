/** Answers its last result for as long as the arguments are the same. */
export function lastResult<Args extends unknown[], Result>(compute: (...args: Args) => Result) {
  let last: { args: Args; result: Result } | undefined;
  return (...args: Args): Result => {
    if (!last || args.length !== last.args.length || args.some((arg, place) => arg !== last?.args[place]))
      last = { args, result: compute(...args) };
    return last.result;
  };
}
