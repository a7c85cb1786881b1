type Floats = Float32Array | Float64Array;

/**
 * A buffer lent to one computation after another, grown to the longest asked for. The tables that a new map is
 * resampled and shaded on, and the curvatures that its range is read from, live only while it is worked out,
 * and fresh memory costs it more than filling them. The contents are what the last borrower left. The lender
 * holds one buffer, so a borrower must be done with it before the next one asks: none of them may keep it, or
 * call another borrower of the same lender meanwhile.
 */
export function lender<T extends Floats>(make: (length: number) => T): (length: number) => T {
  let buffer = make(0);
  return (length) => {
    if (buffer.length < length) buffer = make(length);
    return buffer.subarray(0, length) as T;
  };
}

/** The items of a long loop that one call of its body goes through, at most. */
const SLICE = 256;

/**
 * Runs `visit` over the indices 0 to `length`, slice after slice. A new map's first drawing runs its loops before
 * the engine has compiled them: a loop that runs on in one call once the engine has chosen to compile it waits
 * for that compiling on the spot, where a body called slice after slice is compiled beside the page's work, and
 * a later slice runs the compiled code.
 */
export function inSlices(length: number, visit: (from: number, to: number) => void): void {
  for (let from = 0; from < length; from += SLICE) visit(from, Math.min(length, from + SLICE));
}
