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
